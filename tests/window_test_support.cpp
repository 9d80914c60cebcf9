// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_test_support.h"

#include "geriou.h"
#include "vezed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>


namespace calls {
QStringList log;
int failBlocks = 0;
// Set by the wrapped malloc and cleared by the wrapped free, so that only the block now held
// counts as given back.
void *block = nullptr;
QByteArray lastPattern;
int searchDepth = 0;
int deepestSearch = 0;

// Leaves block and searchDepth as they are: a block taken earlier must still be recognised when it
// is freed, and a search still running will lower the depth itself when it returns.
void clear()
{
    log.clear();
    failBlocks = 0;
    lastPattern.clear();
    deepestSearch = 0;
}

QString search(const QByteArray &cp1252)
{
    // The hex is lowercase without separators: the bytes 61 f9 give "vezedGeriou:61f9".
    return QStringLiteral("vezedGeriou:") + QString::fromLatin1(cp1252.toHex());
}
} // namespace calls

// The window's calls into the library and into the heap, seen on their way.
extern "C" {
// With the linker's --wrap, a call to a wrapped name lands in its __wrap_ function, and the
// __real_ name reaches the original. C linkage keeps these names unmangled so that the linker can
// match them.
int32_t __real_vezedInit(void);
int32_t __real_vezedGeriou(const char *pattern);
int32_t __real_vezedExit(void);
void *__real_malloc(size_t size);
void __real_free(void *block);

int32_t __wrap_vezedInit(void)
{
    calls::log.append("vezedInit");
    return __real_vezedInit();
}

int32_t __wrap_vezedGeriou(const char *pattern)
{
    // A deep copy up to the NUL, so the record stays readable after the caller gives its block
    // back.
    calls::lastPattern = pattern;
    calls::log.append(calls::search(pattern));
    // Raised before the real call and lowered after it, so a search started from within the first
    // one's box runs at depth 2, and deepestSearch keeps that 2 after both have returned.
    calls::searchDepth++;
    if (calls::searchDepth > calls::deepestSearch)
        calls::deepestSearch = calls::searchDepth;
    int32_t result = __real_vezedGeriou(pattern);
    calls::searchDepth--;
    return result;
}

int32_t __wrap_vezedExit(void)
{
    calls::log.append("vezedExit");
    return __real_vezedExit();
}

void *__wrap_malloc(size_t size)
{
    // The size is the only mark of a pattern block; a request of another size passes through
    // unlogged.
    if (size != 512)
        return __real_malloc(size);
    if (calls::failBlocks != 0) {
        // A positive count runs down, so 2 fails two requests and lets the third through; -1 is
        // never changed and keeps failing them.
        if (calls::failBlocks > 0)
            calls::failBlocks--;
        calls::log.append("no block");
        return nullptr;
    }
    calls::block = __real_malloc(size);
    calls::log.append("take block");
    return calls::block;
}

void __wrap_free(void *block)
{
    // Without the null test, free(nullptr) would match an empty calls::block and be logged as a
    // block given back.
    if (block && block == calls::block) {
        calls::log.append("give back block");
        calls::block = nullptr;
    }
    __real_free(block);
}
}

std::vector<RecordedBox> recordedBoxes;

int recordingPresenter(HWND, const char *text, const char *caption, UINT flags)
{
    recordedBoxes.push_back({QByteArray(caption ? caption : ""), QByteArray(text ? text : ""), flags});
    return IDOK;
}

// Must be constructed before the code that opens the box, because that call does not return until
// the box closes. The timer fires once: if no box is visible by then, look() returns and nothing
// is recorded.
BoxWatcher::BoxWatcher(std::function<void()> inside, bool pressOk) : inside_(std::move(inside)), pressOk_(pressOk)
{
    // Runs as soon as events are processed, that is inside the box's loop.
    QTimer::singleShot(0, &context_, [this] { look(); });
}

void BoxWatcher::look()
{
    QMessageBox *box = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<QMessageBox *>(widget); candidate && candidate->isVisible())
            box = candidate;
    if (!box)
        return;
    // Qt's own object name for the label that holds a message box's text. If it is not found,
    // linesWhole stays false.
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    bool linesWhole = label != nullptr;
    if (label) {
        const QFontMetrics metrics(label->font());
        for (const QString &line : box->text().split(QLatin1Char('\n')))
            linesWhole = linesWhole && metrics.horizontalAdvance(line) <= label->contentsRect().width();
    }
    // Recorded before inside_ runs and before the click, since either may change or close the box.
    seen.push_back({box->windowTitle(), box->text(), box->icon(), box->parentWidget() != nullptr,
                    box->windowModality(), label ? label->textInteractionFlags() : Qt::NoTextInteraction, linesWhole,
                    int(box->buttons().size()), Form1 && Form1->isEnabled(),
                    QApplication::activeModalWidget() != nullptr});
    if (inside_)
        inside_();
    if (!pressOk_)
        return;
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
}

TForm1 *showForm()
{
    if (!Form1) {
        QString error;
        Form1 = TForm1::create(&error);
        if (!Form1)
            qFatal("the form cannot be made: %s", qPrintable(error));
    }
    Form1->show();
    Form1->activateWindow();
    // A failure here only warns, and the form is returned all the same; the wait for activation is
    // skipped if the exposure already failed.
    if (!QTest::qWaitForWindowExposed(Form1) || !QTest::qWaitForWindowActive(Form1))
        qWarning("the window was not exposed and activated");
    return Form1;
}

void resetQuit()
{
    // Queued before exec(), which blocks: the fresh loop clears the earlier quit request, then
    // this timer ends that loop at once.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
