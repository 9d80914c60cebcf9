// SPDX-License-Identifier: GPL-3.0-or-later
// The fill's progress as the terminal shows it (fill_progress_line.h).
#include "fill_progress_line.h"

#include "terminal_format.h"
#include "translation.h"

#include <utility>

// Turns progress reports into text and decides when each is written. show prefixes the words of
// fillProgressText and hands them to write_: redrawn in place on a terminal, as whole lines spaced
// in time elsewhere. shownWidth_ remembers how much of the terminal line is taken, for the next
// show and for end, which blanks it.
std::string fillProgressText(const FillProgress &p)
{
    std::string what;
    if (p.phase == fillPhaseImproving) {
        what = formatted(ngettext("improving: %d better of %d tried", "improving: %d better of %d tried",
                                  (unsigned long)p.attempts),
                         p.improvements, p.attempts) +
               ", " + formatted(_("average %.2f"), p.averageScore);
    } else {
        what = formatted(ngettext("%d of %d slot filled (best %d)", "%d of %d slots filled (best %d)",
                                  (unsigned long)p.slotCount),
                         p.filled, p.slotCount, p.bestFilled);
    }
    return what + ", " + formatted(ngettext("%ld backtrack", "%ld backtracks", (unsigned long)p.backtracks), p.backtracks) +
           ", " + formatted(_("%.0f s"), p.seconds);
}

FillProgressLine::FillProgressLine(bool onTerminal, std::function<void(const std::string &)> write)
    : onTerminal_(onTerminal), write_(std::move(write))
{
}

void FillProgressLine::show(const FillProgress &progress)
{
    if (progress.phase == fillPhaseDone)
        return; // the final report tells the same counts
    std::string line = "kroazer: " + fillProgressText(progress);
    if (!onTerminal_) {
        // lastShown_ starts at 0, so nothing is written in the first ten seconds: reports at 4,
        // 11, 15 and 22 s give lines at 11 and 22.
        if (progress.seconds - lastShown_ < pipeInterval)
            return;
        lastShown_ = progress.seconds;
        write_(line + "\n");
        return;
    }
    // The new line over the old one, and spaces over what is left of it.
    size_t width = characterCount(line);
    // After 46 characters, a line of 40 gets 6 spaces. The comparison keeps the unsigned
    // subtraction from wrapping.
    write_("\r" + line + std::string(shownWidth_ > width ? shownWidth_ - width : 0, ' '));
    shownWidth_ = width;
}

void FillProgressLine::end()
{
    if (onTerminal_ && shownWidth_ > 0)
        write_("\r" + std::string(shownWidth_, ' ') + "\r");
    shownWidth_ = 0;
}
