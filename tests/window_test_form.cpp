// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the form describes it: controls found by name, their order,
// places, sizes, fonts and texts, the frame, the tab order, the picture, the
// icon, and the handlers bound by the form.
#include "application.h"
#include "codepage.h"
#include "geriou.h"
#include "tcombobox.h"
#include "window_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Reads the form from the program's resources afresh at each call, so a test may alter the bytes
// it gets. A missing resource ends the whole run through qFatal, as nothing here could be compared
// without it.
QByteArray builtInForm()
{
    QFile file(QStringLiteral(":/kroazer/geriou.ui"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no built-in form");
    return file.readAll();
}

// A control as the form describes it; the form's own font where the control
// gives none.
struct Control {
    QString name;
    QString className;
    QRect box; // labels: their width is their text's
    // Stays empty where the control gives no family, which is how readFormControls tells that the
    // form's font applies.
    QString family;
    int pointSize = 0;
    bool bold = false;
    QString text; // a label's or the button's text, the pattern box's Text
};

// Reads the <property> element that xml stands on into control: its
// geometry, font or text.
void readProperty(QXmlStreamReader &xml, Control *control)
{
    // Taken before the loop, because the attributes belong to the element the reader stands on and
    // are gone once it moves on.
    const QString property = xml.attributes().value(QLatin1String("name")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("rect")) {
            // Filled by element name, so the order of the four children does not matter, and one
            // that is absent stays 0.
            int value[4] = {};
            const char *const names[4] = {"x", "y", "width", "height"};
            while (xml.readNextStartElement()) {
                const QString name = xml.name().toString();
                // Reading the text also moves the reader past the child's end tag, so it is done
                // for each child, known or not, to keep the loop in step.
                const int number = xml.readElementText().toInt();
                for (int k = 0; k < 4; k++)
                    if (name == QLatin1String(names[k]))
                        value[k] = number;
            }
            // A rectangle under another property is read through to its end and then dropped.
            if (property == QLatin1String("geometry"))
                control->box = QRect(value[0], value[1], value[2], value[3]);
        } else if (xml.name() == QLatin1String("font")) {
            while (xml.readNextStartElement()) {
                const QString name = xml.name().toString();
                const QString text = xml.readElementText();
                if (name == QLatin1String("family"))
                    control->family = text;
                else if (name == QLatin1String("pointsize"))
                    control->pointSize = text.toInt();
                else if (name == QLatin1String("bold"))
                    control->bold = text == QLatin1String("true");
            }
        } else if (xml.name() == QLatin1String("string") &&
                   (property == QLatin1String("text") || property == QLatin1String("Text"))) {
            // Strings of other properties, a window title for instance, fall through to the branch
            // below.
            control->text = xml.readElementText();
        } else {
            // Without the skip the next call would step into this element's children and take its
            // end tag for the end of the property.
            xml.skipCurrentElement();
        }
    }
}

// Walks the top widget and the widgets directly inside it, in document order; widgets nested
// deeper are skipped. The top widget's own properties go into form, of which just the font is
// used, as the fallback for the controls.
QList<Control> readFormControls()
{
    QXmlStreamReader xml(builtInForm());
    QList<Control> controls;
    Control form;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("ui"))
        qFatal("the built-in form is no form");
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("widget")) {
            // Elements beside the top widget, such as the connections, hold no controls.
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("property")) {
                readProperty(xml, &form);
            } else if (xml.name() == QLatin1String("widget")) {
                Control control;
                control.name = xml.attributes().value(QLatin1String("name")).toString();
                control.className = xml.attributes().value(QLatin1String("class")).toString();
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("property"))
                        readProperty(xml, &control);
                    else
                        xml.skipCurrentElement();
                }
                controls << control;
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    // A parse error ends the loops above just as a closing tag does, so without this check a list
    // cut short would pass for the complete one.
    if (xml.hasError())
        qFatal("the built-in form cannot be read: %s", qPrintable(xml.errorString()));
    // Done after the whole form has been read, so it does not matter whether the form's font
    // stands before or after the controls. The family decides for all three values: a control
    // without one takes the form's size and weight along with it.
    for (Control &control : controls) {
        if (control.family.isEmpty()) {
            control.family = form.family;
            control.pointSize = form.pointSize;
            control.bold = form.bold;
        }
    }
    return controls;
}

// The controls of the built-in form, in the order it stores them (read
// once the application has its resources).
const QList<Control> &formControls()
{
    // Parsed on the first call and kept until the program ends, so references into the list stay
    // valid between a data function and its test.
    static const QList<Control> controls = readFormControls();
    return controls;
}


// Builds a form from bytes in memory instead of the resource, which lets the tests alter the
// description first. The buffer lives just as long as this call, so the form may not read from it
// later. A refused description gives null and a text in error.
TForm1 *formFrom(const QByteArray &description, QString *error)
{
    QBuffer buffer;
    buffer.setData(description);
    buffer.open(QIODevice::ReadOnly);
    return TForm1::createFrom(&buffer, error);
}

// Filled by keepWarning, which as a plain function has no object to keep them in. The list is
// shared by the tests, so one that reads it clears it first.
QStringList warnings;
void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Keeps warnings and whatever is more severe; debug and info messages are dropped. While the
    // handler is installed nothing is printed.
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}

// The bytes 0x00 0xB4 give 180. The casts matter where char is signed: a low byte such as 0xD8
// would be widened to a negative number and set all the high bits. The byte after at must exist
// too.
quint16 bigEndian16(const QByteArray &bytes, int at)
{
    return quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
}

} // namespace

// Each test starts with a form that init has created but not shown; those that need it on screen
// call showForm. Tests that build another form put it into Form1 as well, so cleanup deletes
// whichever is there at the end.
class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareApplication();
        winshimSetMessageBoxPresenter(recordingPresenter);
    }

    void init()
    {
        // Emptied before the form is made, so a call made during creation would show in the log.
        calls::clear();
        QString error;
        Form1 = TForm1::create(&error);
        QVERIFY2(Form1, qPrintable(error));
    }

    void cleanup()
    {
        // Form1 may be null here, after a form was refused, and deleting null does nothing. The
        // check then makes sure that no test is left with a pointer to a dead form.
        delete Form1;
        QVERIFY(!Form1);
    }

    void membersAreTheFormsControlsFoundByName()
    {
        // Listed in the order the form stores its controls, with the picture between Label10 and
        // Label11. A control added to the form needs its place here.
        QWidget *members[] = {Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4, Form1->Label5,
                              Form1->Label6, Form1->Label7, Form1->Label8, Form1->Label9, Form1->Label10,
                              Form1->Image1, Form1->Label11, Form1->Button1, Form1->ComboBox1};
        // Compared before the loop, which steps through members by the number of controls in the
        // form and would run past the array if there were more.
        QCOMPARE(formControls().size(), int(sizeof members / sizeof *members));
        int i = 0;
        for (const Control &control : formControls()) {
            QWidget *member = members[i++];
            QVERIFY2(member, qPrintable(control.name));
            QCOMPARE(member->objectName(), control.name);
            QCOMPARE(member->parentWidget(), static_cast<QWidget *>(Form1));
            // inherits() also accepts a class derived from the one the form names.
            QVERIFY(member->inherits(qPrintable(control.className)));
        }
        QCOMPARE(Form1->objectName(), QStringLiteral("Form1"));
        // The block belongs to the time the window is shown, and this one has not been.
        QVERIFY(!Form1->PatternBuffer);
    }

    void controlsComeInTheStoredOrder()
    {
        // The order of creation is the order of stacking: later ones on top.
        QStringList order;
        // children() lists them in order of creation as long as none is raised or lowered; objects
        // that are no widgets are left out.
        for (QObject *child : Form1->children())
            if (child->isWidgetType())
                order << child->objectName();
        QStringList expected;
        for (const Control &control : formControls())
            expected << control.name;
        QCOMPARE(order, expected);
    }

    // Makes one row for each control, named after it. Just the index is passed, since Control is
    // not registered as a type a test column can hold.
    void controlsHaveTheirPlacesFontsAndTexts_data()
    {
        QTest::addColumn<int>("index");
        int i = 0;
        for (const Control &control : formControls())
            QTest::newRow(qPrintable(control.name)) << i++;
    }

    void controlsHaveTheirPlacesFontsAndTexts()
    {
        QFETCH(int, index);
        const Control &control = formControls()[index];
        auto *widget = Form1->findChild<QWidget *>(control.name);
        QVERIFY(widget);
        QCOMPARE(widget->pos(), control.box.topLeft());
        QCOMPARE(widget->height(), control.box.height());
        auto *label = qobject_cast<QLabel *>(widget);
        // A label with text gets its width from the font in use, so the form's width says nothing
        // about it. The picture, a label without text, goes with the button and the box to the
        // branch below, where the full size counts.
        if (label && !label->text().isEmpty()) {
            // A label is sized to its text, which it shows whole.
            const QFontMetrics metrics(label->font());
            QCOMPARE(label->width(), label->sizeHint().width());
            QVERIFY(metrics.horizontalAdvance(label->text()) <= label->width());
            QVERIFY(metrics.height() <= label->height());
            QCOMPARE(label->textFormat(), Qt::PlainText);
        } else {
            QCOMPARE(widget->size(), control.box.size());
        }
        const QFont font = widget->font();
        // QFont gives back the family that was asked for, so this is the name written in the form
        // whether or not such a face is installed.
        QCOMPARE(font.family(), control.family);
        QCOMPARE(font.pointSize(), control.pointSize);
        QCOMPARE(font.bold(), control.bold);
        // The faces that stand in for the Windows ones.
        const QString standIn = control.family == QLatin1String("Courier New") ? QStringLiteral("Liberation Mono")
                                                                              : QStringLiteral("Liberation Sans");
        // QFontInfo tells which face is really used, so the check needs the Liberation fonts where
        // the tests run.
        QCOMPARE(QFontInfo(font).family(), standIn);
        // A control without a text in the form, like the picture, has nothing to compare. Past the
        // label and the button, the pattern box is the one kind left.
        if (!control.text.isEmpty()) {
            QString shown;
            if (label)
                shown = label->text();
            else if (auto *button = qobject_cast<QPushButton *>(widget))
                shown = button->text();
            else
                shown = Form1->ComboBox1->currentText();
            QCOMPARE(shown, control.text);
        }
    }

    void labelsBesideThePictureEndBeforeIt()
    {
        // right() is x + width - 1, so a label may touch the picture but not overlap it: one at 10
        // that is 20 wide ends at 29 and passes beside a picture at 30. Label10 is not in the
        // list; its bounds have a test of their own.
        for (QLabel *label : {Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4, Form1->Label5, Form1->Label6,
                              Form1->Label7, Form1->Label8, Form1->Label9, Form1->Label11})
            QVERIFY2(label->geometry().right() < Form1->Image1->x(), qPrintable(label->objectName()));
    }

    void creditNamesTheWordListAndItsLicenceOnOneLine()
    {
        const QString credit = Form1->Label10->text();
        for (const char *part : {"An Drouizig", "hunspell-br", "LGPL", "MPL", "GPL"})
            QVERIFY2(credit.contains(QLatin1String(part)), part);
        QVERIFY(!credit.contains(QLatin1Char('\n')));
        // Within its 255 x 13 box, inside the window.
        QVERIFY(Form1->Label10->width() <= 255);
        // The sum is the first column past the label, so it may equal the window's width.
        QVERIFY(Form1->Label10->x() + Form1->Label10->width() <= Form1->width());
    }

    void textsAreWindows1252()
    {
        QStringList texts;
        for (QLabel *label : Form1->findChildren<QLabel *>())
            texts << label->text();
        texts << Form1->windowTitle() << Form1->Button1->text() << Form1->ComboBox1->currentText();
        for (int i = 0; i < Form1->ComboBox1->count(); ++i)
            texts << Form1->ComboBox1->itemText(i);
        // No output buffer is given, since all that counts is whether the result is size_t(-1),
        // which stands for a text that cannot be converted.
        for (const QString &text : texts)
            QVERIFY2(utf8ToCp1252(text.toUtf8().constData(), nullptr, 0, nullptr) != size_t(-1),
                     qPrintable(text));
    }

    void windowHasAFixedFrameWithoutMaximise()
    {
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Zorvan 1.0 - Ar skoazeller evit krouiñ kaelioù gerioù-kroaz"));
        QCOMPARE(Form1->size(), QSize(616, 282));
        // With the smallest and the largest size equal to the actual one, the window cannot be
        // resized.
        QCOMPARE(Form1->minimumSize(), QSize(616, 282));
        QCOMPARE(Form1->maximumSize(), QSize(616, 282));
        const Qt::WindowFlags flags = Form1->windowFlags();
        QVERIFY(flags & Qt::Window);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // The family asked for, not the face that stands in for it.
        QCOMPARE(Form1->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(Form1->font().pointSize(), 8);
        // The application's name is a text of its own and differs from the window's title.
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Vorovuzozo dorede-zevod"));
    }

    void windowOpensAtItsPlace()
    {
        QVERIFY(!Form1->isVisible());
        showForm();
        // The offscreen platform draws no frame: the outer corner is the
        // client area's.
        QCOMPARE(Form1->frameGeometry().topLeft(), QPoint(249, 219));
        QCOMPARE(Form1->size(), QSize(616, 282));
    }

    void buttonIsTheDefaultWithItsMnemonicAndFirstInTabOrder()
    {
        QVERIFY(Form1->Button1->isDefault());
        QCOMPARE(Form1->defaultButton(), Form1->Button1);
        QCOMPARE(Form1->Button1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_V));
        QStringList tabOrder;
        QWidget *widget = Form1;
        // The focus chain is a ring, so the walk ends on coming back to the form. It also holds
        // widgets that Tab does not stop at: the box's edit field, which has the box as its focus
        // proxy, and parts of the drop-down list, which is a window of its own.
        while ((widget = widget->nextInFocusChain()) != Form1)
            if (widget->focusPolicy() & Qt::TabFocus && !widget->focusProxy() && widget->window() == Form1)
                tabOrder << widget->objectName();
        QCOMPARE(tabOrder, QStringList({QStringLiteral("Button1"), QStringLiteral("ComboBox1")}));

        showForm();
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        QTest::keyClick(Form1->Button1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form1->ComboBox1));
        // Tab on the last control wraps round to the first.
        QTest::keyClick(Form1->ComboBox1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    }

    // The focused button is drawn apart from the merely default one: a
    // dotted focus rectangle inside its frame.
    void focusOnTheButtonIsVisible()
    {
        showForm();
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        const QImage focused = Form1->Button1->grab().toImage();
        Form1->ComboBox1->setFocus();
        QTRY_VERIFY(!Form1->Button1->hasFocus());
        // The button must still be the default one for the second picture; otherwise the two would
        // differ by more than the focus.
        QVERIFY(Form1->Button1->isDefault());
        const QImage defaultOnly = Form1->Button1->grab().toImage();
        QCOMPARE(focused.size(), defaultOnly.size());
        // They differ inside the frame, along a rectangle a few pixels in.
        int differentInside = 0;
        // Leaves out a border of three pixels, so a change in the frame alone does not count. Each
        // differing pixel adds 1.
        for (int y = 3; y < focused.height() - 3; y++)
            for (int x = 3; x < focused.width() - 3; x++)
                differentInside += focused.pixel(x, y) != defaultOnly.pixel(x, y);
        // A few stray pixels are not enough to pass for a rectangle.
        QVERIFY2(differentInside > 40, qPrintable(QString::number(differentInside)));
        Form1->Button1->setFocus();
        QTRY_VERIFY(Form1->Button1->hasFocus());
        // Getting the very same picture back shows that the difference came from the focus and not
        // from a later state of the button.
        QCOMPARE(Form1->Button1->grab().toImage(), focused);
    }

    void patternBoxHasItsEntriesAndSettings()
    {
        TComboBox *box = Form1->ComboBox1;
        QVERIFY(box->isEditable());
        // With QComboBox's default policy, Enter would add the typed text to the list as a new
        // entry.
        QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
        QCOMPARE(box->currentText(), QStringLiteral(".........."));
        // The text at the start equals none of the four entries, so none is current.
        QCOMPARE(box->currentIndex(), -1);
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        QCOMPARE(entries, QStringList({QStringLiteral("..e..e..e.."), QStringLiteral("A...."),
                                       QStringLiteral("(A|B)...."), QStringLiteral("[f-o]...ù")}));
        QCOMPARE(box->maxCount(), INT_MAX);
        // The box completes by its own rule, not through a QCompleter.
        QVERIFY(!box->completer());
        QCOMPARE(box->itemHeight(), 36);
        // The list takes the height of a row from this role, so it has to agree with the box's own
        // item height.
        QCOMPARE(box->itemData(0, Qt::SizeHintRole).toSize().height(), 36);
    }

    void pictureIsShownWholeAndUnscaled()
    {
        QLabel *image = Form1->Image1;
        QCOMPARE(image->pixmap().size(), QSize(120, 180));
        QVERIFY(!image->hasScaledContents());
        QVERIFY(image->alignment() & Qt::AlignTop);
        QVERIFY(image->alignment() & Qt::AlignLeft);
    }

    void pictureIsABaselineJfifJpeg()
    {
        QFile file(QStringLiteral(":/kroazer/picture.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray jpeg = file.readAll();
        QCOMPARE(bigEndian16(jpeg, 0), quint16(0xFFD8));
        // The JFIF marker: version 1.01, dots per inch, 72 x 72.
        QCOMPARE(bigEndian16(jpeg, 2), quint16(0xFFE0));
        // The length is given because the marker's name ends in a NUL, which the one-argument
        // constructor would leave out.
        QCOMPARE(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
        QCOMPARE(quint8(jpeg[11]), quint8(1));
        QCOMPARE(quint8(jpeg[12]), quint8(1));
        QCOMPARE(quint8(jpeg[13]), quint8(1));
        QCOMPARE(bigEndian16(jpeg, 14), quint16(72));
        QCOMPARE(bigEndian16(jpeg, 16), quint16(72));
        // Its frame: baseline (SOF0), 8 bits, 180 rows of 120, three components.
        int at = 2;
        int frames = 0;
        // Goes from segment to segment up to the start of scan (0xDA), after which compressed data
        // follows that is not divided this way. The bound keeps the marker and its two length
        // bytes within the file.
        while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF && quint8(jpeg[at + 1]) != 0xDA) {
            const quint8 marker = quint8(jpeg[at + 1]);
            // 0xC1 to 0xCF mark the other kinds of frame, except 0xC4 (Huffman tables), 0xC8
            // (reserved) and 0xCC (arithmetic coding conditions), which may be passed over.
            if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
                QFAIL("not a baseline JPEG");
            if (marker == 0xC0) {
                frames++;
                QCOMPARE(quint8(jpeg[at + 4]), quint8(8));
                QCOMPARE(bigEndian16(jpeg, at + 5), quint16(180));
                QCOMPARE(bigEndian16(jpeg, at + 7), quint16(120));
                QCOMPARE(quint8(jpeg[at + 9]), quint8(3));
            }
            // The length counts its own two bytes but not the marker's: a segment at 2 with length
            // 16 leads to 20.
            at += 2 + bigEndian16(jpeg, at + 2);
        }
        // Also fails with 0 if the walk stopped before it met a frame.
        QCOMPARE(frames, 1);
    }

    void iconHas32By32PixelsIn16Colours()
    {
        QFile file(QStringLiteral(":/kroazer/kroazer.png"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray png = file.readAll();
        // IHDR: 32 x 32, 4 bits a pixel, a palette.
        QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
        // After the 8 bytes of signature, 4 of length and 4 of type, width and height follow as
        // big-endian numbers, 0x20 being 32. The length is given because of the NULs.
        QCOMPARE(png.mid(16, 8), QByteArray("\0\0\0\x20\0\0\0\x20", 8));
        QCOMPARE(quint8(png[24]), quint8(4));
        QCOMPARE(quint8(png[25]), quint8(3));
        QVERIFY(!QApplication::windowIcon().isNull());
        // QIcon does not enlarge a picture to the size asked for, so this size shows that the icon
        // really has it.
        QCOMPARE(QApplication::windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    }

    void desktopEntryNamesTheProgramAndItsIcon()
    {
        // The macro has to be a string literal, joined to the path at compile time; the file is
        // read from the source tree, which must be there when the test runs.
        QFile file(QStringLiteral(KROAZER_SOURCE_DIR "/packaging/kroazer.desktop"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
        QVERIFY(lines.contains(QStringLiteral("Type=Application")));
        // Ties the entry to the program's own constant, so changing one without the other fails
        // here.
        QVERIFY(lines.contains(QStringLiteral("Name=") + QString::fromUtf8(applicationTitle)));
        QVERIFY(lines.contains(QStringLiteral("Icon=kroazer")));
        QVERIFY(lines.contains(QStringLiteral("Exec=kroazer")));
    }

    // The form binds the handlers: without its connections nothing calls
    // them; the built-in one binds all three without a warning.
    void formBindsTheHandlersByName()
    {
        delete Form1;
        warnings.clear();
        QtMessageHandler previous = qInstallMessageHandler(keepWarning);
        QString error;
        Form1 = formFrom(builtInForm(), &error);
        // Put back before the checks, because a failing one returns at once and would leave
        // keepWarning installed for the tests that follow.
        qInstallMessageHandler(previous);
        QVERIFY2(Form1, qPrintable(error));
        // A connection to a slot that does not exist gives just a warning and the form still
        // loads, so the warnings have to be looked at.
        QCOMPARE(warnings, QStringList());

        showForm();
        Form1->Button1->click();
        Form1->close();
        // Showing, clicking and closing each leave their trace: the first two entries come from
        // the show, the search from the click, the last two from the close.
        QCOMPARE(calls::log, QStringList({"vezedInit", "take block", calls::search(".........."),
                                                       "give back block", "vezedExit"}));
    }

    void withoutTheFormsBindingsNothingIsCalled()
    {
        delete Form1;
        QByteArray description = builtInForm();
        const int start = description.indexOf("<connections>");
        // If the closing tag were absent, indexOf would give -1 and end would be 13, which the
        // next line rejects since it lies before start.
        const int end = description.indexOf("</connections>") + int(qstrlen("</connections>"));
        QVERIFY(start > 0 && end > start);
        description.remove(start, end - start);
        QString error;
        Form1 = formFrom(description, &error);
        QVERIFY2(Form1, qPrintable(error));
        Form1->show();
        Form1->Button1->click();
        Form1->close();
        // Shows that the handlers are reached through the form's connections alone; a connection
        // made in code as well would call them twice with the built-in form.
        QCOMPARE(calls::log, QStringList());
    }

    void aFormLackingAControlIsRefused_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing") << QByteArray("name=\"Label7\"") << QByteArray("name=\"Label77\"")
                                 << QStringLiteral("Label7");
        // The control is there under its name, but a plain QComboBox is the base class and cannot
        // serve as a TComboBox.
        QTest::newRow("wrong class") << QByteArray("<widget class=\"TComboBox\" name=\"ComboBox1\">")
                                     << QByteArray("<widget class=\"QComboBox\" name=\"ComboBox1\">")
                                     << QStringLiteral("ComboBox1");
        // Leaves off the closing bracket, which breaks the XML itself; no control can be named, so
        // that column is empty.
        QTest::newRow("not a form") << QByteArray("<ui version=\"4.0\">") << QByteArray("<ui version=\"4.0\"")
                                    << QString();
    }

    void aFormLackingAControlIsRefused()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, named);
        delete Form1;
        QByteArray description = builtInForm();
        // Without this a changed form could turn the replacement into a no-op, and the test would
        // load an intact description.
        QVERIFY(description.contains(from));
        description.replace(from, to);
        QString error;
        // Keeps what the loader says about the broken form out of the test's output.
        QtMessageHandler previous = qInstallMessageHandler(keepWarning);
        Form1 = formFrom(description, &error);
        qInstallMessageHandler(previous);
        QVERIFY(!Form1);
        QVERIFY(!error.isEmpty());
        if (!named.isEmpty())
            QVERIFY2(error.contains(named), qPrintable(error));
        QCOMPARE(calls::log, QStringList());
    }
};

QTEST_MAIN(TestForm)
#include "window_test_form.moc"
