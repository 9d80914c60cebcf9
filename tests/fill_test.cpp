// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer --fill in-process, on small word lists made for each case, every
// fill checked by the independent checker.
#include "fill_fixture.h"
#include "fill_words.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A ring of four three-letter slots around a block. Kar is written with a
// capital in the list; a-raok, c'hoari and ki are no grid words of three
// letters.
const std::vector<std::string> ringWords = {"kan", "Kar", "red", "nod", "tad", "a-raok", "c'hoari", "ki"};

TEST_F(FillTest, FillsASmallGridAndListsItsWordsInCrosswordOrder)
{
    useWords(ringWords);
    // The fixed N rules out the mirror fill (KAR across, KAN down).
    const std::string grid = "; a ring\n..n\n.#.\n\n...\n";
    FillRun run = fill(grid);
    EXPECT_EQ(run.status, fillFilled) << run.err;
    // No scores in this list: every word has the default score.
    EXPECT_EQ(run.err, "kroazer: average score 3.00 over 4 words; the lowest: KAN 3 (1 across), RED 3 (3 across), "
                       "KAR 3 (1 down), NOD 3 (2 down)\n"
                       "kroazer: 4 words below the common ones (score 4): KAN 3 (1 across), RED 3 (3 across), "
                       "KAR 3 (1 down), NOD 3 (2 down)\n");
    EXPECT_EQ(run.out, "KAN\n"
                       "A#O\n"
                       "RED\n"
                       "\n"
                       "1 across KAN\n"
                       "3 across RED\n"
                       "1 down KAR\n"
                       "2 down NOD\n");
    EXPECT_EQ(checkFill(grid, run.out, list), "");
}

TEST_F(FillTest, ReadsGridsAsTheyAreWritten)
{
    useWords(ringWords);
    // Capitals, CR LF, spaces at line ends, comments and blank lines.
    for (const std::string grid : {"K..\r\n.#.\r\n...\r\n", "  \n;comment\nk..   \n.#.\t\n...", ".A.\n.#.\n..D\n"}) {
        FillRun run = fill(grid);
        EXPECT_EQ(run.status, fillFilled) << grid << run.err;
        EXPECT_EQ(checkFill(grid, run.out, list), "") << grid << run.out;
    }
}

TEST_F(FillTest, RefusesMalformedGrids)
{
    useWords(ringWords);
    struct Case {
        std::string grid, err;
    } cases[] = {
        {"...\n..\n...\n", "line 2 has 2 cells, but the first row (line 1) has 3: every row must have the same length"},
        {";\n...\n.#.\n....\n", "line 4 has 4 cells, but the first row (line 2) has 3: every row must have the same length"},
        {"k?.\n.#.\n...\n", "line 1, cell 2: '?' is neither a letter, '.' (an open cell) nor '#' (a block)"},
        {"...\n.#.\n.. .\n", "line 3, cell 3: ' ' is neither a letter, '.' (an open cell) nor '#' (a block)"},
        {"...\n.#\xE2\x82\xAC\n...\n", "line 2, cell 3: '\xE2\x82\xAC' is neither a letter, '.' (an open cell) nor '#' (a block)"},
        {"k\xCE\xB1.\n.#.\n...\n", "line 1 holds a character that Windows-1252 cannot hold (at byte 2)"},
        {"k\xFF.\n", "line 1 holds a character that Windows-1252 cannot hold (at byte 2)"},
        {"; nothing but a comment\n\n", "the grid has no rows"},
        {"kaz\n.#.\n...\n", "1 across is fixed as KAZ, which is not a word of the list"},
        {"...\n.#.\nr.t\n", ""}, // fits nothing, but is not fixed whole: no fill, below
    };
    for (const Case &c : cases) {
        FillRun run = fill(c.grid);
        if (c.err.empty()) {
            EXPECT_EQ(run.status, fillNotFilled) << c.grid;
            continue;
        }
        EXPECT_EQ(run.status, fillRefused) << c.grid;
        EXPECT_EQ(run.out, "") << c.grid;
        EXPECT_EQ(run.err, "kroazer: malformed grid: " + c.err + "\n") << c.grid;
    }
}

TEST_F(FillTest, SaysWhyAGridHasNoFill)
{
    useWords(ringWords);
    struct Case {
        std::string grid, err;
    } cases[] = {
        // The slot, its fixed letters, and the slots that cross them.
        {"q..\n.#.\n...\n", "kroazer: no fill: no word of the list fits 1 across (Q..; fixed letters: Q with 1 down)\n"},
        {"...\n.#.\n..q\n", "kroazer: no fill: no word of the list fits 3 across (..Q; fixed letters: Q with 2 down)\n"},
        {"k.q\n.#.\n...\n",
         "kroazer: no fill: no word of the list fits 1 across (K.Q; fixed letters: K with 1 down, Q with 2 down)\n"},
        {"...\n.#.\nq..\n", "kroazer: no fill: no word of the list fits 3 across (Q..; fixed letters: Q with 1 down)\n"},
        {"kan\n.#.\nkan\n", "kroazer: no fill: 1 across and 3 across are both fixed as KAN, and no word may come twice\n"},
    };
    for (const Case &c : cases) {
        FillRun run = fill(c.grid);
        EXPECT_EQ(run.status, fillNotFilled) << c.grid;
        EXPECT_EQ(run.out, "") << c.grid;
        EXPECT_EQ(run.err, c.err) << c.grid;
    }

    // Three words for four slots: only the search can tell, and it names
    // the slot where it met the most dead ends.
    useWords({"kan", "kar", "nod"});
    FillRun run = fill("...\n.#.\n...\n");
    EXPECT_EQ(run.status, fillNotFilled);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("kroazer: no fill exists (proved in ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("; the hardest slot was "), std::string::npos) << run.err;
    // One dead end or several, as English says them.
    EXPECT_EQ(run.err.find(" 1 dead ends"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(" 1 backtracks"), std::string::npos) << run.err;

    // A long slot that no word of the list is as long as.
    run = fill(std::string(70, '.') + "\n");
    EXPECT_EQ(run.status, fillNotFilled);
    EXPECT_EQ(run.err, "kroazer: no fill: no word of the list fits 1 across (" + std::string(70, '.') + ")\n");
}

// The progress reports and the final line count the same backtracks: every
// job's, in every round. The last report, always made, has the final counts.
TEST_F(FillTest, ProgressCountsAgreeWithTheFinalReport)
{
    // Seven words for the eight slots of a 4x4 square: no fill, and the
    // proof takes each job dead ends.
    useWords({"aaaa", "aaab", "aaba", "abaa", "baaa", "abab", "baba"});
    for (int jobs : {1, 3}) {
        std::vector<FillProgress> reports;
        FillOptions given = options();
        given.search.jobs = jobs;
        given.search.progressContext = &reports;
        given.search.progress = [](const FillProgress *progress, void *context) {
            static_cast<std::vector<FillProgress> *>(context)->push_back(*progress);
        };
        FillRun run = fillWith("....\n....\n....\n....\n", given);
        EXPECT_EQ(run.status, fillNotFilled);
        ASSERT_FALSE(reports.empty());
        const FillProgress &last = reports.back();
        EXPECT_EQ(last.phase, fillPhaseDone);
        EXPECT_EQ(last.slotCount, 8);
        for (size_t k = 0; k + 1 < reports.size(); k++) {
            EXPECT_NE(reports[k].phase, fillPhaseDone);
            EXPECT_LE(reports[k].backtracks, last.backtracks);
        }
        std::string said = std::to_string(last.backtracks) + (last.backtracks == 1 ? " backtrack)" : " backtracks)");
        EXPECT_NE(run.err.find(said), std::string::npos) << "jobs " << jobs << ": " << run.err;
    }

    // A fill ends with a last report too, every slot filled.
    useWords(ringWords);
    std::vector<FillProgress> reports;
    FillOptions given = options();
    given.search.progressContext = &reports;
    given.search.progress = [](const FillProgress *progress, void *context) {
        static_cast<std::vector<FillProgress> *>(context)->push_back(*progress);
    };
    EXPECT_EQ(fillWith("..n\n.#.\n...\n", given).status, fillFilled);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().phase, fillPhaseDone);
    EXPECT_EQ(reports.back().filled, 4);
}

TEST_F(FillTest, LeavesOutAbbreviationsAcronymsAndRomanNumerals)
{
    // Only tad is a grid word: no vowel, or written all in capitals.
    useWords({"LIII", "pgz", "TNT", "AOT", "tad", "t-d", "t'd"});
    for (uint64_t seed = 1; seed <= 4; seed++) {
        FillRun run = fill("...\n", seed);
        EXPECT_EQ(run.status, fillFilled) << run.err;
        EXPECT_EQ(run.out, "TAD\n\n1 across TAD\n");
    }
    EXPECT_EQ(fill("t.t\n").err, "kroazer: no fill: no word of the list fits 1 across (T.T)\n");
    EXPECT_EQ(fill("p.z\n").err, "kroazer: no fill: no word of the list fits 1 across (P.Z)\n");
}

TEST_F(FillTest, NeverUsesAWordTwice)
{
    // A square of two-letter slots: every letter fits everywhere, but any
    // fill would repeat a word.
    useWords({"aa", "ab", "ba", "bb"});
    FillRun run = fill("..\n..\n");
    EXPECT_EQ(run.status, fillNotFilled);
    EXPECT_EQ(run.err.rfind("kroazer: no fill exists", 0), 0u) << run.err;
    // With four other words, there is one, once across and once down.
    useWords({"ab", "ce", "ac", "be"});
    run = fill("..\n..\n");
    EXPECT_EQ(run.status, fillFilled) << run.err;
    EXPECT_EQ(checkFill("..\n..\n", run.out, list), "");
}

TEST_F(FillTest, KeepsFixedLettersWithAccents)
{
    // ñ and ù, fixed in capitals and in small letters, and ’ in a comment.
    useWords({"kañ", "kùr", "ñod", "rez", "ñaz", "dùr", "zañ"});
    const std::string grid = "; a grid with ñ and ù ’\nKA\xC3\x91\n\xC3\xB9#.\n...\n";
    FillRun run = fill(grid);
    EXPECT_EQ(run.status, fillFilled) << run.err;
    EXPECT_EQ(run.out, "KA\xC3\x91\n"
                       "\xC3\x99#A\n"
                       "REZ\n"
                       "\n"
                       "1 across KA\xC3\x91\n"
                       "3 across REZ\n"
                       "1 down K\xC3\x99R\n"
                       "2 down \xC3\x91" "AZ\n");
    EXPECT_EQ(checkFill(grid, run.out, list), "") << run.out;
}

TEST_F(FillTest, ChAndCPrimeHFillOneCellWithTheOption)
{
    useWords({"c'hoari", "C'hoari", "chas", "Chas", "kaz"});
    struct Case {
        std::string grid;
        int joined;
        int status;
        std::string out;
    } cases[] = {
        {".....\n", 1, fillFilled, "C'HOARI\n\n1 across C'HOARI\n"},
        {".....\n", 0, fillNotFilled, ""},
        {"CH..\n", 1, fillFilled, "CHAS\n\n1 across CHAS\n"},
        {"c\xE2\x80\x99h....\n", 1, fillFilled, "C'HOARI\n\n1 across C'HOARI\n"},
        {"ch..\n", 0, fillNotFilled, ""},
        {"C'HOARI\n", 1, fillFilled, "C'HOARI\n\n1 across C'HOARI\n"},
        {"..s\n", 1, fillFilled, "CHAS\n\n1 across CHAS\n"},
    };
    for (const Case &c : cases) {
        FillRun run = fill(c.grid, 1, c.joined);
        EXPECT_EQ(run.status, c.status) << c.grid << c.joined << run.err;
        EXPECT_EQ(run.out, c.out) << c.grid << c.joined;
        if (c.status == fillFilled) {
            EXPECT_EQ(checkFill(c.grid, run.out, list, true), "") << c.grid;
        }
    }
}

TEST_F(FillTest, TheSeedChoosesAmongFills)
{
    // Every two-letter word of a and b: many fills of a 3x2 grid.
    std::vector<std::string> words;
    for (const char *word : {"aab", "aba", "abb", "baa", "bab", "bba", "aaa", "bbb", "ab", "ba", "aa", "bb"})
        words.push_back(word);
    useWords(words);
    const std::string grid = "...\n...\n";
    std::set<std::string> fills;
    for (uint64_t seed = 1; seed <= 8; seed++) {
        FillRun first = fill(grid, seed), again = fill(grid, seed);
        ASSERT_EQ(first.status, fillFilled) << first.err;
        EXPECT_EQ(first.out, again.out) << "seed " << seed;
        EXPECT_EQ(checkFill(grid, first.out, list), "") << first.out;
        fills.insert(first.out);
    }
    EXPECT_GE(fills.size(), 3u);
}

// The ring again, with scores: KAR is a name (2), the others are words of
// one word list (4) or of running text (5); the user's words can ban one
// and add others.
TEST_F(FillTest, KeepsToTheScoreFloorAndTheUsersWords)
{
    struct Case {
        int minScore;
        std::string userWords;
        FillOutcome status;
        std::string across; // the first line of the fill
    } cases[] = {
        {fillDefaultMinScore, "", fillNotFilled, ""},          // KAR is below the default floor
        {2, "", fillFilled, "KAN"},                         // names allowed
        {1, "", fillFilled, "KAN"},
        {5, "", fillNotFilled, ""},                            // only 5 and up: KAN is not
        {2, "red\t0\n", fillNotFilled, ""},                    // RED banned, nothing else fits
        {0, "red\t0\n", fillNotFilled, ""},                    // a ban holds whatever the floor
        {2, "red\t0\nrez\nnoz\t4\n", fillFilled, "KAN"},   // REZ and NOZ added in its place
        {fillDefaultMinScore, "kar\t3\n", fillFilled, "KAN"}, // the user's score wins
    };
    const std::string grid = "..n\n.#.\n...\n";
    for (const Case &c : cases) {
        useWords({"kan", "Kar", "red", "nod", "tad"}, "42454");
        if (!c.userWords.empty())
            useUserWords(c.userWords);
        FillOptions given = options();
        given.minScore = c.minScore;
        FillRun run = fillWith(grid, given);
        EXPECT_EQ(run.status, c.status) << c.minScore << " " << c.userWords << run.err;
        if (c.status != fillFilled)
            continue;
        EXPECT_EQ(run.out.substr(0, 4), c.across + "\n") << run.out;
        EXPECT_EQ(checkFill(grid, run.out, list, false, &scoreOf, c.minScore), "") << c.userWords << run.out;
    }
}

// A theme word in the user's words goes into the grid however it is
// written, capitals included, although the list's words written in
// capitals are abbreviations; a fixed one fills its slot.
TEST_F(FillTest, TakesTheUsersThemeWordsInAnyCase)
{
    const std::string grid = "..n\n.#o\n..d\n"; // NOD fixed in 2 down
    for (const std::string theme : {"NOD", "Nod", "nod", "NOD\t4"}) {
        useWords({"kan", "Kar", "red", "kar"}, "4244");
        useUserWords(theme + "\n");
        FillRun run = fill(grid);
        EXPECT_EQ(run.status, fillFilled) << theme << run.err;
        EXPECT_NE(run.out.find("2 down NOD\n"), std::string::npos) << theme << run.out;
    }
    // Without it, the fixed word is refused.
    useWords({"kan", "Kar", "red", "kar", "NOD"}, "42441");
    FillRun run = fill(grid);
    EXPECT_EQ(run.status, fillRefused) << run.err;
}

// Every three-letter word of a, b and c, a third of them scoring 5 and the
// others 6 (all attested, so the first fill is looked for among them all):
// the first fill of an open 3x3 grid is seldom the best, and the rounds that
// follow it find better ones; --first keeps the first.
TEST_F(FillTest, KeepsLookingForBetterWordsUnlessToldToStopAtTheFirst)
{
    std::vector<std::string> words;
    std::string scores;
    for (int k = 0; k < 27; k++) {
        words.push_back(std::string(1, (char)('a' + k / 9)) + (char)('a' + k / 3 % 3) + (char)('a' + k % 3));
        scores += k % 3 == 1 ? '5' : '6';
    }
    useWords(words, scores);
    const std::string grid = "...\n...\n...\n";
    auto average = [](const std::string &err) {
        size_t at = err.find("average score ");
        return at == std::string::npos ? -1.0 : std::stod(err.substr(at + 14));
    };
    int better = 0;
    for (uint64_t seed = 1; seed <= 12; seed++) {
        FillOptions given = options(seed);
        given.search.first = 1;
        FillRun first = fillWith(grid, given);
        FillRun best = fill(grid, seed);
        ASSERT_EQ(first.status, fillFilled) << first.err;
        ASSERT_EQ(best.status, fillFilled) << best.err;
        EXPECT_EQ(checkFill(grid, best.out, list, false, &scoreOf, fillDefaultMinScore), "") << best.out;
        EXPECT_GE(average(best.err), average(first.err)) << seed;
        EXPECT_DOUBLE_EQ(average(best.err), 6.0) << "seed " << seed << "\n" << best.out;
        EXPECT_NE(best.err.find("kroazer: every word is a common one (score 4 or more)\n"), std::string::npos)
            << best.err;
        better += average(best.err) > average(first.err);
    }
    EXPECT_GE(better, 1); // the first fill was not always the best already
}

// Only unattested words (score 3) fit the two slots through the fixed Z;
// the other two slots still take attested words (4) in the first fill,
// although unattested ones ending in D would leave their crossing far more
// room than AME and ORE, the only attested words, do.
TEST_F(FillTest, TheFirstFillKeepsAttestedWordsWhereSomeSlotsHaveNone)
{
    std::vector<std::string> words = {"zaa", "zoo", "ame", "ore"};
    std::string scores = "3344";
    for (const char *start : {"a", "o"})
        for (char middle = 'e'; middle <= 'l'; middle++) {
            words.push_back(std::string(start) + middle + 'd');
            scores += '3';
        }
    useWords(words, scores);
    const std::string grid = "z..\n.#.\n...\n";
    for (uint64_t seed = 1; seed <= 4; seed++) {
        FillOptions given = options(seed);
        given.search.first = 1;
        FillRun run = fillWith(grid, given);
        ASSERT_EQ(run.status, fillFilled) << run.err;
        EXPECT_EQ(checkFill(grid, run.out, list, false, &scoreOf, fillDefaultMinScore), "") << run.out;
        EXPECT_NE(run.out.find(" AME\n"), std::string::npos) << "seed " << seed << "\n" << run.out;
        EXPECT_NE(run.out.find(" ORE\n"), std::string::npos) << "seed " << seed << "\n" << run.out;
    }
}

// Several jobs: the same seed and number of jobs give the same fill, run
// after run, whichever thread ends first.
TEST_F(FillTest, TheSameSeedAndJobsGiveTheSameFill)
{
    std::vector<std::string> words;
    for (const char *word : {"aab", "aba", "abb", "baa", "bab", "bba", "aaa", "bbb", "ab", "ba", "aa", "bb"})
        words.push_back(word);
    useWords(words);
    const std::string grid = "...\n...\n";
    for (int jobs : {1, 2, 3}) {
        for (uint64_t seed = 1; seed <= 4; seed++) {
            FillOptions given = options(seed);
            given.search.jobs = jobs;
            FillRun run = fillWith(grid, given);
            ASSERT_EQ(run.status, fillFilled) << run.err;
            EXPECT_EQ(checkFill(grid, run.out, list), "") << run.out;
            for (int again = 0; again < 3; again++)
                EXPECT_EQ(fillWith(grid, given).out, run.out) << "jobs " << jobs << ", seed " << seed;
        }
    }
}

} // namespace
