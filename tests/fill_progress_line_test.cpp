// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer --fill's progress line, fed with made-up reports whose times
// stand for the clock: rewritten in place on a terminal, a line every ten
// seconds at most to a file or a pipe.
#include "fill_progress_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Made-up progress reports are turned into text, and the exact output is checked without any
// waiting, because time comes only from each report's seconds field. The tests build reports here,
// pass them to show() on a line made by lineInto, call end() where the ending matters, and compare
// what Written collected. bestFilled copies filled, so "best" in the expected texts can drop
// between reports, as from 12 to 9.
FillProgress firstPhase(double seconds, int filled, long backtracks)
{
    FillProgress progress = {};
    progress.phase = fillPhaseFirst;
    progress.filled = filled;
    progress.bestFilled = filled;
    progress.slotCount = 76;
    progress.backtracks = backtracks;
    progress.seconds = seconds;
    return progress;
}

// Keeps one entry per write, so a test can count the writes as well as compare the joined text.
struct Written {
    std::vector<std::string> pieces;
    std::string all() const
    {
        std::string text;
        for (const std::string &piece : pieces)
            text += piece;
        return text;
    }
};

FillProgressLine lineInto(bool onTerminal, Written *written)
{
    // The callback keeps the bare pointer, so the Written must outlive the line; the tests declare
    // it first.
    return FillProgressLine(onTerminal, [written](const std::string &text) { written->pieces.push_back(text); });
}

TEST(FillProgressLine, TextsCountInEnglish)
{
    // The cases pin singular and plural (1 backtrack, but 0 backtracks) and seconds rounded to
    // whole ones: 12.6 gives 13 s.
    struct Case {
        FillProgress progress;
        std::string text;
    } cases[] = {
        {firstPhase(3, 12, 1), "12 of 76 slots filled (best 12), 1 backtrack, 3 s"},
        {firstPhase(12.6, 40, 205334), "40 of 76 slots filled (best 40), 205334 backtracks, 13 s"},
        {firstPhase(1, 0, 0), "0 of 76 slots filled (best 0), 0 backtracks, 1 s"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fillProgressText(c.progress), c.text);
    FillProgress one = firstPhase(2, 1, 2);
    // "slot" follows slotCount, not filled: the first report above has one backtrack but still
    // says "slots".
    one.slotCount = 1;
    EXPECT_EQ(fillProgressText(one), "1 of 1 slot filled (best 1), 2 backtracks, 2 s");
    FillProgress improving = firstPhase(30, 76, 900);
    improving.phase = fillPhaseImproving;
    improving.attempts = 24;
    improving.improvements = 3;
    improving.averageScore = 4.2;
    EXPECT_EQ(fillProgressText(improving), "improving: 3 better of 24 tried, average 4.20, 900 backtracks, 30 s");
}

TEST(FillProgressLine, OnATerminalOneLineIsRewrittenAndWipedAtTheEnd)
{
    Written written;
    FillProgressLine line = lineInto(true, &written);
    line.show(firstPhase(1, 12, 1000)); // every report is shown
    line.show(firstPhase(2, 9, 20));    // shorter: spaces over the rest
    line.show(firstPhase(3, 50, 123456));
    line.end();
    const std::string first = "kroazer: 12 of 76 slots filled (best 12), 1000 backtracks, 1 s";
    const std::string second = "kroazer: 9 of 76 slots filled (best 9), 20 backtracks, 2 s";
    const std::string third = "kroazer: 50 of 76 slots filled (best 50), 123456 backtracks, 3 s";
    ASSERT_EQ(written.pieces.size(), 4u);
    EXPECT_EQ(written.pieces[0], "\r" + first);
    // The second text is 4 characters shorter than the first, so 4 spaces cover its tail; the
    // third is longer than the second and needs none.
    EXPECT_EQ(written.pieces[1], "\r" + second + std::string(first.size() - second.size(), ' '));
    EXPECT_EQ(written.pieces[2], "\r" + third);
    // The last return leaves the cursor at the start of the blanked line, ready for whatever is
    // printed next.
    EXPECT_EQ(written.pieces[3], "\r" + std::string(third.size(), ' ') + "\r");
    EXPECT_EQ(written.all().find('\n'), std::string::npos); // never a new line
}

TEST(FillProgressLine, ToAFileOrPipeALineEveryTenSecondsAtMost)
{
    Written written;
    FillProgressLine line = lineInto(false, &written);
    for (int second = 1; second <= 35; second++)
        line.show(firstPhase(second, second, second * 10));
    line.end(); // nothing to wipe
    EXPECT_EQ(written.all(), "kroazer: 10 of 76 slots filled (best 10), 100 backtracks, 10 s\n"
                             "kroazer: 20 of 76 slots filled (best 20), 200 backtracks, 20 s\n"
                             "kroazer: 30 of 76 slots filled (best 30), 300 backtracks, 30 s\n");
    // Reports that come late are measured from the last line shown.
    Written late;
    FillProgressLine spaced = lineInto(false, &late);
    // The gaps from 10.5 are 8.5, 9.9 and 20.5 seconds, so only 31.0 is due; marks fixed at 10, 20
    // and 30 would also let 20.4 through.
    for (double seconds : {9.5, 10.5, 19.0, 20.4, 31.0})
        spaced.show(firstPhase(seconds, 1, 1));
    ASSERT_EQ(late.pieces.size(), 2u); // at 10.5 s, then at 31 s: 20.4 s is not yet ten after 10.5 s
    EXPECT_NE(late.pieces[1].find(", 31 s\n"), std::string::npos) << late.pieces[1];
}

TEST(FillProgressLine, TheLastReportIsLeftToTheFinalLines)
{
    for (bool onTerminal : {true, false}) {
        Written written;
        FillProgressLine line = lineInto(onTerminal, &written);
        // At 60 s a line would be due even in a file, so the silence comes from the phase; with
        // nothing shown, end() has nothing to wipe on a terminal either.
        FillProgress done = firstPhase(60, 76, 5);
        done.phase = fillPhaseDone;
        line.show(done);
        line.end();
        EXPECT_EQ(written.all(), "") << onTerminal;
    }
}

} // namespace
