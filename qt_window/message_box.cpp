// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box.h"

#include "codepage.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>

namespace {

QString fromCp1252(const char *text)
{
    return text ? QString::fromStdString(utf8LinesOf(text)) : QString();
}

// Qt sizes a box's text to at most about half the screen and wraps it there,
// while the library's lists run ten words to a line. Once Qt has sized the
// box, its text is unwrapped and the box made as wide as
// the longest line; on a screen too narrow for that, the text scrolls
// sideways in a box as wide as the screen allows.
void keepLinesWhole(QMessageBox &box)
{
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!layout || !label)
        return;
    label->setWordWrap(false);
    const QSize text = label->sizeHint();
    const int besideText = box.width() - label->width(); // icon, margins, spacing
    const QRect screen = box.screen()->availableGeometry();
    const int room = screen.width() * 9 / 10;
    if (text.width() + besideText > room) {
        auto *area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        delete layout->replaceWidget(label, area);
        area->setWidget(label);
        label->resize(text);
        const int scrollBar = area->horizontalScrollBar()->sizeHint().height();
        area->setFixedSize(room - besideText, qMin(text.height() + scrollBar, screen.height() * 3 / 4));
        // Widgets added to a shown window wait to be shown, and until then
        // the layout leaves them out.
        label->show();
        area->show();
    } else {
        label->setMinimumSize(text);
    }
    box.setFixedSize(layout->totalMinimumSize().expandedTo(layout->totalSizeHint()));
    // Centred on the screen, as a box without an owner window is.
    box.move(screen.center() - QPoint(box.width() / 2, box.height() / 2));
}

// Qt sizes a box when it is shown, and again at every change of its layout,
// each time wrapping its text anew. Here the text is kept whole right after
// the first sizing, before the box reaches the screen, and later layout
// changes keep the box at the size that its layout then asks for.
class LibraryMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        keepLinesWhole(*this);
    }

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::LayoutRequest)
            return QMessageBox::event(event);
        const bool handled = QDialog::event(event);
        if (layout())
            setFixedSize(layout()->totalMinimumSize().expandedTo(layout()->totalSizeHint()));
        return handled;
    }
};

// The box as Windows message boxes copy themselves: caption, text and
// buttons, each part between rules.
QString clipboardText(const QMessageBox &box)
{
    const QString rule = QStringLiteral("---------------------------\n");
    QString buttons;
    for (QAbstractButton *button : box.buttons())
        buttons += button->text().remove(QLatin1Char('&')) + QStringLiteral("   ");
    return rule + box.windowTitle() + QLatin1Char('\n') + rule + box.text() + QLatin1Char('\n') + rule + buttons +
           QLatin1Char('\n') + rule;
}

} // namespace

void showMessageBox(const QString &caption, const QString &text, QMessageBox::Icon icon)
{
    LibraryMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // exec() would make the box application-modal; shown without modality
    // the main window stays usable, and a search can start from within.
    box.setWindowModality(Qt::NonModal);
    // Ctrl+C copies the words selected in the text or, when none are, the
    // whole box.
    auto *copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box, [&box] {
        auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        const bool selection = label && label->hasSelectedText();
        QGuiApplication::clipboard()->setText(selection ? label->selectedText() : clipboardText(box));
    });
    QEventLoop loop;
    QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    box.show();
    loop.exec();
}

QMessageBox::Icon messageBoxIcon(UINT flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case 0x20u:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int qtMessageBoxPresenter(HWND, const char *text, const char *caption, UINT flags)
{
    showMessageBox(fromCp1252(caption), fromCp1252(text), messageBoxIcon(flags));
    return IDOK;
}

void showErrorBox(const QString &message)
{
    showMessageBox(QCoreApplication::applicationName(), message, QMessageBox::Critical);
}
