// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer --fill in-process, on small word lists made for each case, every
// fill checked by the independent checker.
#include "fill_main.h"

#include "archive_fixture.h"
#include "breton_letters.h"
#include "fill_checker.h"
#include "vezed.h"
#include "winsvc.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct FillRun {
    int status;
    std::string out, err;
};

// Loads `words` (UTF-8, one a line) as the store, the way vezed.dat beside
// the program is loaded, and fills each grid with it.
class FillTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        bretonLettersStop();
        if (loaded)
            vezedExit();
        winsvcOverrideModuleFileName(nullptr);
    }

    void useWords(const std::vector<std::string> &words)
    {
        if (loaded)
            vezedExit();
        std::string text;
        list.clear();
        for (const std::string &word : words) {
            std::vector<char> cp1252(word.size() + 1);
            winsvcUtf8ToCp1252(word.c_str(), cp1252.data(), cp1252.size(), nullptr);
            text += std::string(cp1252.data()) + "\r\n";
            list.insert(checkerLower(word));
        }
        std::string archive = makeArchive(folder, "vezed.dat", "-m0=LZMA", {{"words.txt", text}});
        ASSERT_FALSE(archive.empty());
        winsvcOverrideModuleFileName(folder.file("kroazer").c_str());
        vezedInit();
        loaded = true;
    }

    FillRun fill(const std::string &grid, uint64_t seed = 1, int joinedLetters = 0)
    {
        FillOptions options = {seed, 0, joinedLetters, nullptr, nullptr};
        FillRun run;
        run.status = fillRun(grid, &options, &run.out, &run.err);
        return run;
    }

    TempFolder folder;
    bool loaded = false;
    std::set<std::string> list;
};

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
    EXPECT_EQ(run.err, "");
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
        {"q..\n.#.\n...\n", "kroazer: no fill: no word of the list fits 1 across (Q..)\n"},
        {"...\n.#.\n..q\n", "kroazer: no fill: no word of the list fits 3 across (..Q)\n"},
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

    // A long slot that no word of the list is as long as.
    run = fill(std::string(70, '.') + "\n");
    EXPECT_EQ(run.status, fillNotFilled);
    EXPECT_EQ(run.err, "kroazer: no fill: no word of the list fits 1 across (" + std::string(70, '.') + ")\n");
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

} // namespace
