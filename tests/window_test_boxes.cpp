// SPDX-License-Identifier: GPL-3.0-or-later
// The library's message boxes on Qt: what the presenter shows, that it waits
// for the box to be closed, and that the window stays usable meanwhile.
#include "application.h"
#include "geriou.h"
#include "message_box.h"
#include "tcombobox.h"
#include "window_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using Log = QStringList;

// Tests the Qt message boxes from outside: a BoxWatcher is set up, then a call that opens a box is
// made on the same thread. That call returns only after the box is gone, so whatever must be seen
// while it is open is gathered in the watcher or its callback, kept in local variables, and
// compared afterwards. The presenter, the call log, the recorded boxes and Form1 are shared by the
// tests, so init and cleanup set them up and put them back around each one.
class TestBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareApplication();
    }

    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the calls or boxes of the row before it.
    void init()
    {
        calls::clear();
        recordedBoxes.clear();
        winshimSetMessageBoxPresenter(qtMessageBoxPresenter);
    }

    void cleanup()
    {
        // The recording presenter goes back in before the form is deleted, so the Qt presenter,
        // which waits for its box to be closed, is no longer installed during the teardown.
        winshimSetMessageBoxPresenter(recordingPresenter);
        delete Form1;
    }

    // Qt Test pairs this with its test by name, the test's name plus "_data"; rename both
    // together. Captions and texts go in as Windows-1252 bytes and are expected back as Unicode
    // with LF line ends, so "\xf9" must show as "ù" and "\r\n" as "\n".
    void aBoxShowsCaptionTextAndIconAndWaitsForOk_data()
    {
        QTest::addColumn<QByteArray>("caption");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("shownCaption");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<int>("icon");
        QTest::newRow("result") << QByteArray("Rollad geriou\xf9 a glot mat...") << QByteArray(" - a - b\r\nc")
                                << uint(MB_OK | MB_ICONINFORMATION)
                                << QStringLiteral("Rollad geriouù a glot mat...") << QStringLiteral(" - a - b\nc")
                                << int(QMessageBox::Information);
        // Byte 0x92 is the curly apostrophe in Windows-1252 but a control character in Latin-1, so
        // this row fails if the text is decoded as Latin-1. A hex escape takes in all the hex
        // digits that follow it; here the "h" ends it.
        QTest::newRow("too many") << QByteArray("Fazi...") << QByteArray("re a c\x92herio\xf9 (>200 ger) a glot mat !")
                                  << uint(MB_OK | MB_ICONERROR) << QStringLiteral("Fazi...")
                                  << QStringLiteral("re a c’herioù (>200 ger) a glot mat !")
                                  << int(QMessageBox::Critical);
        // Wider than the 500 pixels at which Qt would wrap it.
        QTest::newRow("a long line")
            << QByteArray("Rollad") << QByteArray(" - abcdefghijklmnopqrstu - abcdefghijklmnopqrstu"
                                                  " - abcdefghijklmnopqrstu - abcdefghij\r\nb")
            << uint(MB_ICONINFORMATION) << QStringLiteral("Rollad")
            << QStringLiteral(" - abcdefghijklmnopqrstu - abcdefghijklmnopqrstu - abcdefghijklmnopqrstu - abcdefghij\nb")
            << int(QMessageBox::Information);
        // MB_OK is 0, so the icon flag alone still asks for a box with the single OK button. The
        // row also covers an empty text.
        QTest::newRow("warning") << QByteArray("w") << QByteArray("") << uint(MB_ICONWARNING) << QStringLiteral("w")
                                 << QString() << int(QMessageBox::Warning);
        QTest::newRow("no icon") << QByteArray("n") << QByteArray("t") << uint(MB_OK) << QStringLiteral("n")
                                 << QStringLiteral("t") << int(QMessageBox::NoIcon);
    }

    void aBoxShowsCaptionTextAndIconAndWaitsForOk()
    {
        QFETCH(QByteArray, caption);
        QFETCH(QByteArray, text);
        QFETCH(uint, flags);
        QFETCH(QString, shownCaption);
        QFETCH(QString, shownText);
        QFETCH(int, icon);
        showForm();
        BoxWatcher watcher;
        // MessageBoxA takes the text before the caption, the reverse of the column order above.
        QCOMPARE(MessageBoxA(nullptr, text.constData(), caption.constData(), flags), IDOK);
        // The call came back only once the box had been seen and closed.
        QCOMPARE(watcher.seen.size(), size_t(1));
        const SeenBox &box = watcher.seen[0];
        QCOMPARE(box.caption, shownCaption);
        QCOMPARE(box.text, shownText);
        QCOMPARE(int(box.icon), icon);
        QCOMPARE(box.buttons, 1);
        QVERIFY(!box.hasParent);
        QCOMPARE(box.modality, Qt::NonModal);
        QVERIFY(box.textFlags & Qt::TextSelectableByMouse);
        QVERIFY(box.textFlags & Qt::TextSelectableByKeyboard);
        QVERIFY(box.linesWhole);
        QVERIFY(box.mainWindowEnabled);
        QVERIFY(!box.anyModalWidget);
        // The box must be destroyed by the time the call returns, not merely hidden: a hidden one
        // would still be among the top-level widgets.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QMessageBox *>(widget));
    }

    // The library's own box stays open while the user starts another search
    // from the window: it runs inside the first one's call.
    void aSearchStartsFromWithinTheLibrarysBox()
    {
        showForm();
        // Drops what was logged while the form came up, so that the exact comparison below sees
        // only the two searches.
        calls::log.clear();
        BoxWatcher watcher([] {
            // Swapped only for the inner search: its box is recorded at once instead of opening a
            // second Qt box inside this callback. That is why the watcher sees one box and
            // recordedBoxes holds the other.
            winshimSetMessageBoxPresenter(recordingPresenter);
            Form1->ComboBox1->setEditText(QStringLiteral("kroaz"));
            Form1->Button1->click();
            winshimSetMessageBoxPresenter(qtMessageBoxPresenter);
        });
        Form1->Button1->click();
        QCOMPARE(watcher.seen.size(), size_t(1));
        const QString caption = watcher.seen[0].caption;
        // Either caption passes, since the test is about nesting and not about what the pattern
        // finds.
        QVERIFY2(caption == QStringLiteral("Rollad gerioù a glot mat...") || caption == QStringLiteral("Fazi..."),
                 qPrintable(caption));
        QVERIFY(watcher.seen[0].mainWindowEnabled);
        QCOMPARE(calls::log, Log({calls::search(".........."), calls::search("kroaz")}));
        // The log would read the same if the searches ran one after the other; a depth of 2 shows
        // that the second began before the first had returned.
        QCOMPARE(calls::deepestSearch, 2);
        // The second search showed its own box.
        QCOMPARE(recordedBoxes.size(), size_t(1));
    }

    // Closing the window while a box is open ends the box and the
    // application's loop: no hidden process is left waiting.
    void closingTheWindowFromWithinABoxEndsIt()
    {
        showForm();
        calls::log.clear();
        bool loopRunning = false;
        BoxWatcher watcher([&loopRunning] {
            // The test itself starts no event loop, so a level above 0 here comes from the one
            // that runs inside the MessageBoxA call.
            loopRunning = QThread::currentThread()->loopLevel() > 0;
            Form1->close();
        }, false);
        MessageBoxA(nullptr, "t", "c", MB_OK);
        QVERIFY(loopRunning);
        QCOMPARE(watcher.seen.size(), size_t(1));
        // The order matters: the block is given back before the library is shut down.
        QCOMPARE(calls::log, Log({"give back block", "vezedExit"}));
        resetQuit();
    }

    // Ctrl+C puts the whole box on the clipboard, caption and text, as
    // Windows message boxes do; the mouse selects words of the text, and
    // Ctrl+C then copies the selection.
    void theBoxesTextCanBeTakenOut()
    {
        showForm();
        QString copiedWhole, selected, copiedSelection;
        BoxWatcher watcher([&] {
            QMessageBox *box = qobject_cast<QMessageBox *>(QApplication::activeWindow());
            // The active window may be none or another one, so a visible message box found here
            // takes its place.
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *candidate = qobject_cast<QMessageBox *>(widget); candidate && candidate->isVisible())
                    box = candidate;
            // A failed QVERIFY leaves only this callback, not the test; the strings then stay
            // empty and the comparisons after the call fail.
            QVERIFY(box);
            QVERIFY(QTest::qWaitForWindowExposed(box));
            QApplication::clipboard()->clear();
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            copiedWhole = QApplication::clipboard()->text();

            // This is the object name Qt itself gives the text label of a QMessageBox, so the
            // lookup depends on Qt keeping it.
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            // A double click on the second word of the first line selects it.
            const QFontMetrics metrics(label->font());
            const QRect text = label->contentsRect();
            // The width of the text up to "ka" puts the click inside the second word, clear of its
            // edges.
            const int x = text.left() + label->margin() + metrics.horizontalAdvance(QStringLiteral(" - kaden - ka"));
            // Takes the two lines as centred in the label and aims at the middle of the first.
            // With a height of 60 and a line spacing of 20, they start at 10 and the click lands
            // at 20.
            const int y = text.top() + (text.height() - 2 * metrics.lineSpacing()) / 2 + metrics.lineSpacing() / 2;
            QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
            selected = label->selectedText();
            QApplication::clipboard()->clear();
            // Sent to the label, which holds the selection, whereas the key press that copies the
            // whole box went to the box.
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            copiedSelection = QApplication::clipboard()->text();
        });
        MessageBoxA(nullptr, " - kaden - kafe\xF1\r\nkamen", "Rollad gerio\xF9 a glot mat...", MB_OK | MB_ICONINFORMATION);
        QCOMPARE(watcher.seen.size(), size_t(1));
        QCOMPARE(copiedWhole, QStringLiteral("---------------------------\n"
                                             "Rollad gerioù a glot mat...\n"
                                             "---------------------------\n"
                                             " - kaden - kafeñ\n"
                                             "kamen\n"
                                             "---------------------------\n"
                                             "OK   \n"
                                             "---------------------------\n"));
        QCOMPARE(selected, QStringLiteral("kafeñ"));
        QCOMPARE(copiedSelection, QStringLiteral("kafeñ"));
    }

    // Ten long words a line stay ten a line: on a screen too narrow for
    // them the text scrolls sideways inside a box that fits the screen.
    void longLinesStayWholeOnANarrowScreen()
    {
        showForm();
        QByteArray line, text;
        // Ten words of 24 letters with nine separators of three characters make a line of 267
        // characters.
        for (int word = 0; word < 10; word++)
            line += QByteArray(word ? " - " : "") + QByteArray(24, char('a' + word));
        text = " - " + line + "\r\n" + line + "\r\n" + line;
        QRect screen, boxFrame;
        bool scrolls = false, linesWhole = false, areaInside = false;
        BoxWatcher watcher([&] {
            QTest::qWait(100); // later layout requests must not shrink the box
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                    screen = box->screen()->availableGeometry();
                    boxFrame = box->frameGeometry();
                    auto *area = box->findChild<QScrollArea *>();
                    scrolls = area != nullptr;
                    // right() is the last column inside the rectangle, so it must stay below the
                    // width: at most 799 in a box 800 wide.
                    areaInside = area && area->geometry().right() < box->width() &&
                                 box->button(QMessageBox::Ok)->geometry().bottom() < box->height();
                    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                    linesWhole = label && label->height() >= 3 * QFontMetrics(label->font()).lineSpacing();
                }
        });
        MessageBoxA(nullptr, text.constData(), "Rollad", MB_OK | MB_ICONINFORMATION);
        QCOMPARE(watcher.seen.size(), size_t(1));
        QVERIFY(watcher.seen[0].linesWhole);
        QVERIFY(linesWhole); // three lines, not more
        // Checks the test's own precondition: on a wider screen the line would fit and there would
        // be no reason to scroll.
        QVERIFY2(screen.width() < QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromLatin1(line)),
                 "the test needs a screen narrower than a line");
        QVERIFY(scrolls);
        QVERIFY(areaInside);
        QVERIFY(boxFrame.width() <= screen.width());
        // Guards against a box that fits only because it collapsed: on a screen 800 wide the frame
        // must measure 401 to 800.
        QVERIFY(boxFrame.width() > screen.width() / 2);
    }

    void theWindowsOwnBoxHasTheApplicationTitle()
    {
        // No form is shown here, so the box must work without one.
        BoxWatcher watcher;
        showErrorBox(QStringLiteral("Out of memory"));
        QCOMPARE(watcher.seen.size(), size_t(1));
        QCOMPARE(watcher.seen[0].caption, QString::fromUtf8(applicationTitle));
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Critical);
        QVERIFY(!watcher.seen[0].hasParent);
    }
};

// Supplies main, which creates the QApplication before the tests run. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestBoxes)
#include "window_test_boxes.moc"
