// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tests observe of the real program: the calls that the
// window's code makes into the real vezed library and the pattern block it
// takes and gives back (the test programs are linked with --wrap, so every
// call still reaches the real function), the boxes that the library shows,
// and the real Qt boxes, which a watcher reads and closes.
#ifndef KROAZER_WINDOW_TEST_SUPPORT_H
#define KROAZER_WINDOW_TEST_SUPPORT_H

#include "winshim.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TForm1;

namespace calls {
// One line per event, in order: "vezedInit", "vezedExit",
// "vezedGeriou:<pattern as hex bytes>", "take block", "give back block",
// and whatever a test adds.
extern QStringList log;
// The next this many 512-byte allocations fail; -1: all of them.
extern int failBlocks;
// The last block taken, and the pattern bytes of the last search.
extern void *block;
extern QByteArray lastPattern;
// How many vezedGeriou calls are running (more than one: a search started
// from within another one's box).
extern int searchDepth;
extern int deepestSearch;
void clear();
// The "vezedGeriou:" line for a pattern given as Windows-1252 bytes.
QString search(const QByteArray &cp1252);
} // namespace calls

// MessageBoxA's boxes, recorded instead of shown.
struct RecordedBox {
    QByteArray caption;
    QByteArray text;
    UINT flags;
};
extern std::vector<RecordedBox> recordedBoxes;
int recordingPresenter(HWND owner, const char *text, const char *caption, UINT flags);

// A Qt message box as a watcher saw it while it was open.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    bool hasParent;
    Qt::WindowModality modality;
    Qt::TextInteractionFlags textFlags;
    // Every line of the text fits the width it is shown in: none is wrapped.
    bool linesWhole;
    int buttons;
    bool mainWindowEnabled;
    bool anyModalWidget;
};

// Watches for the next Qt message box: once it is open, records it, runs
// `inside` (if given) while it is still open, then presses its OK button
// unless told not to.
class BoxWatcher
{
public:
    explicit BoxWatcher(std::function<void()> inside = nullptr, bool pressOk = true);
    std::vector<SeenBox> seen;

private:
    void look();
    std::function<void()> inside_;
    bool pressOk_;
    // Its timer goes with it when the watcher ends before any box opened.
    QObject context_;
};

// Shows Form1, made from the built-in form first if there is none, makes it
// the active window and waits until it is exposed.
TForm1 *showForm();

// Ends the loops' quitting after a test closed the main form from inside a
// box's loop: later loops run normally again.
void resetQuit();

#endif
