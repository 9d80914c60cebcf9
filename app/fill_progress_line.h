// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer --fill's progress on standard error. On a terminal it is one
// line, written again in place as the search goes and wiped at its end; to
// a file or a pipe, a line every ten seconds at most, so that a log does
// not fill up with them.
#ifndef KROAZER_FILL_PROGRESS_LINE_H
#define KROAZER_FILL_PROGRESS_LINE_H

#include "fill_progress.h"

#include <functional>
#include <string>

// The progress as words, without "kroazer: " or a line end.
std::string fillProgressText(const FillProgress &progress);

class FillProgressLine {
public:
    // onTerminal: standard error is a terminal. write takes every piece of
    // text, in order.
    FillProgressLine(bool onTerminal, std::function<void(const std::string &)> write);

    // Shows the progress, or not, by its time (progress.seconds); the last
    // report (fillPhaseDone) is left to the final lines.
    void show(const FillProgress &progress);

    // Wipes the line on a terminal, so that what follows starts clean.
    void end();

    // A line every this many seconds at most, to a file or a pipe.
    static constexpr double pipeInterval = 10;

private:
    bool onTerminal_;
    std::function<void(const std::string &)> write_;
    size_t shownWidth_ = 0;  // characters of the line on the terminal
    double lastShown_ = 0;   // seconds, for a file or a pipe
};

#endif
