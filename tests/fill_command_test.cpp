// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer --fill as a user runs it, on the real word list and the bench
// grids; every fill is checked against the list that vezed.dat holds,
// unpacked with 7zz.
#include "archive_fixture.h"
#include "fill_checker.h"
#include "process_run.h"
#include "puzzle_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string program = KROAZER_BIN_DIR "/kroazer";
const std::string grids = KROAZER_SOURCE_DIR "/bench/grids/";

ProcessRun kroazer(const std::vector<std::string> &args, const std::string &input = "")
{
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.input = input;
    options.unset = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}; // English
    return runProcess(argv, options);
}

std::string fileText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Windows-1252 letters as UTF-8: the Latin-1 range maps straight across;
// the list's other bytes (control bytes, the 0x80 row) never make a letter.
std::string utf8OfLatin1(const std::string &word)
{
    std::string utf8;
    for (unsigned char c : word) {
        if (c < 0x80) {
            utf8 += (char)c;
        } else {
            utf8 += (char)(0xC0 | (c >> 6));
            utf8 += (char)(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

// Every word of vezed.dat in small letters, UTF-8.
const std::set<std::string> &realList()
{
    static std::set<std::string> words;
    if (!words.empty())
        return words;
    TempFolder folder;
    Bytes archive = readFileBytes(KROAZER_BIN_DIR "/vezed.dat");
    markSevenZip(archive);
    writeFileBytes(folder.file("list.7z"), archive);
    ProcessRun unpacked = runProcess({"/usr/bin/7zz", "e", "-so", folder.file("list.7z")});
    if (unpacked.status != 0)
        return words;
    std::stringstream in(unpacked.out);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        words.insert(checkerLower(utf8OfLatin1(line)));
    }
    return words;
}

TEST(FillCommand, FillsBenchGridsWithWordsOfTheList)
{
    ASSERT_GT(realList().size(), 1000u);
    for (const char *name : {"5x5-open.txt", "9x9.txt", "11x11.txt", "11x11-fixed.txt", "13x13.txt"}) {
        ProcessRun run = kroazer({"--fill", grids + name});
        EXPECT_EQ(run.status, 0) << name << run.err;
        EXPECT_EQ(checkFill(fileText(grids + name), run.out, realList()), "") << name << "\n" << run.out;
    }
}

// The seeds choose among first fills (the rounds that look for better
// words may bring several seeds to the same fill).
TEST(FillCommand, SameSeedSameFillOtherSeedsOtherFills)
{
    const std::string grid = grids + "5x5-open.txt";
    for (const char *mode : {"--first", "--jobs=1"}) { // the first fill, and the fill once improved
        std::set<std::string> fills;
        for (const char *seed : {"1", "2", "3", "4"}) {
            ProcessRun run = kroazer({"--fill", grid, "--seed", seed, mode});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(kroazer({mode, "--seed", seed, "--fill", grid}).out, run.out) << mode << " seed " << seed;
            fills.insert(run.out);
        }
        EXPECT_GE(fills.size(), 3u) << mode;
    }
}

// Two jobs on a 15x15: the fill kept does not depend on which thread ends
// first, and the improving that follows counts choices, not time.
TEST(FillCommand, SameSeedAndJobsSameFillOnAFifteen)
{
    const std::string grid = grids + "15x15-a.txt";
    ProcessRun run = kroazer({"--fill", grid, "--jobs", "2", "--seed", "7"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(checkFill(fileText(grid), run.out, realList()), "") << run.out;
    EXPECT_NE(run.err.find("kroazer: average score "), std::string::npos) << run.err;
    EXPECT_EQ(kroazer({"--jobs", "2", "--fill", grid, "--seed", "7"}).out, run.out);
    ProcessRun first = kroazer({"--fill", grid, "--jobs", "2", "--seed", "7", "--first"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(checkFill(fileText(grid), first.out, realList()), "") << first.out;
}

TEST(FillCommand, ReadsTheGridFromStandardInput)
{
    const std::string grid = "; from a pipe\n#..\n...\n..#\n";
    ProcessRun run = kroazer({"--fill", "-"}, grid);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(checkFill(grid, run.out, realList()), "") << run.out;
}

// Under a Breton locale every line of the report is Breton, the score
// lines included (a slot keeps its name, "1 across", as the output
// does), and each is one line that begins "kroazer: ".
TEST(FillCommand, TheReportIsInTheUsersLanguage)
{
    ProcessOptions options;
    options.input = "; from a pipe\n#..\n...\n..#\n";
    options.unset = {"LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    options.set = {"LANG=br_FR.UTF-8"};
    ProcessRun run = runProcess({program, "--fill", "-", "--seed", "3"}, options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("kroazer: skor keitat "), std::string::npos) << run.err;
    // The translated text is UTF-8 already: not converted a second time.
    EXPECT_NE(run.err.find("; an izela\xC3\xB1:"), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.find("kroazer: pep ger a zo unan boutin (skor 4 pe muioc'h)\n") != std::string::npos ||
                run.err.find(" ger dindan ar re voutin (skor 4):") != std::string::npos)
        << run.err;
    for (const char *english : {"average", "common", "every", "below"})
        EXPECT_EQ(run.err.find(english), std::string::npos) << english << " in " << run.err;
    EXPECT_EQ(run.err.rfind("kroazer: ", 0), 0u) << run.err;
    for (size_t at = run.err.find('\n'); at + 1 < run.err.size(); at = run.err.find('\n', at + 1))
        EXPECT_EQ(run.err.compare(at + 1, 9, "kroazer: "), 0) << run.err;
}

// The grid reader's reasons are in the user's language too, on the one line
// that refuses the grid.
TEST(FillCommand, AMalformedGridIsToldInTheUsersLanguage)
{
    struct Case {
        const char *grid;
        const char *err;
    } cases[] = {
        {"k?.\n...\n", "kroazer: kael direizh: linenn 1, karrezenn 2: n'eo '?' na lizherenn, na '.' (ur garrezenn "
                       "wenn), na '#' (ur garrezenn zu)\n"},
        {"...\n....\n", "kroazer: kael direizh: 4 karrezenn a zo el linenn 2, met 3 a zo er renkennad gentañ "
                        "(linenn 1): an holl renkennadoù a rank bezañ ken hir ha ken hir\n"},
        {"; nothing\n", "kroazer: kael direizh: renkennad ebet n'eus er gael\n"},
    };
    for (const Case &c : cases) {
        ProcessOptions options;
        options.input = c.grid;
        options.unset = {"LANGUAGE", "LC_ALL", "LC_MESSAGES"};
        options.set = {"LANG=br_FR.UTF-8"};
        ProcessRun run = runProcess({program, "--fill", "-"}, options);
        EXPECT_EQ(run.status, 2) << c.grid;
        EXPECT_EQ(run.err, c.err) << c.grid;
    }
}

TEST(FillCommand, RefusesWrongCommandLines)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--fill"}, "kroazer: --fill needs a grid file, or '-' for standard input (see kroazer --help)\n"},
        {{"--fill", "-", "--seed", "x"}, "kroazer: --seed needs a whole number, not 'x' (see kroazer --help)\n"},
        {{"--fill", "-", "--seed=2.5"}, "kroazer: --seed needs a whole number, not '2.5' (see kroazer --help)\n"},
        {{"--fill", "-", "--seconds"}, "kroazer: --seconds needs a number of seconds (see kroazer --help)\n"},
        {{"--fill", "-", "--list"}, "kroazer: '--list' cannot go with --fill (see kroazer --help)\n"},
        {{"-q", "--fill", "-"}, "kroazer: '-q' cannot go with --fill (see kroazer --help)\n"},
        {{"--fill", "-", "k..."}, "kroazer: 'k...' cannot go with --fill (see kroazer --help)\n"},
        {{"--fill", "-", "--help"}, "kroazer: --help takes no other option or pattern (see kroazer --help)\n"},
        // An option of --fill without it.
        {{"--seed", "3", "k..."}, "kroazer: --seed goes only with --fill FILE (see kroazer --help)\n"},
        {{"k...", "--seconds=4"}, "kroazer: --seconds goes only with --fill FILE (see kroazer --help)\n"},
        {{"--fill", "/nonexistent/grid"}, "kroazer: cannot read the grid /nonexistent/grid: No such file or directory\n"},
        {{"--fill", "/"}, "kroazer: cannot read the grid /: Is a directory\n"},
        {{"--fill", "-", "--min-score", "x"}, "kroazer: --min-score needs a whole number from 0 to 9, not 'x' (see kroazer --help)\n"},
        {{"--fill", "-", "--min-score=10"}, "kroazer: --min-score needs a whole number from 0 to 9, not '10' (see kroazer --help)\n"},
        {{"--fill", "-", "--jobs", "0"}, "kroazer: --jobs needs a number of jobs from 1 to 64, not '0' (see kroazer --help)\n"},
        {{"--fill", "-", "--jobs=1.5"}, "kroazer: --jobs needs a number of jobs from 1 to 64, not '1.5' (see kroazer --help)\n"},
        {{"--fill", "-", "--words"}, "kroazer: --words needs a file of words (see kroazer --help)\n"},
        {{"--first", "k..."}, "kroazer: --first goes only with --fill FILE (see kroazer --help)\n"},
        {{"--fill", "-", "--format", "pdf"}, "kroazer: --format needs text, ipuz or puz, not 'pdf' (see kroazer --help)\n"},
        {{"--fill", "-", "--format=TEXT"}, "kroazer: --format needs text, ipuz or puz, not 'TEXT' (see kroazer --help)\n"},
        {{"--fill", "-", "--format"}, "kroazer: --format needs text, ipuz or puz (see kroazer --help)\n"},
        {{"--format", "ipuz", "k..."}, "kroazer: --format goes only with --fill FILE (see kroazer --help)\n"},
    };
    for (const Case &c : cases) {
        ProcessRun run = kroazer(c.args, "..\n..\n");
        EXPECT_EQ(run.status, 2) << c.args.back();
        EXPECT_EQ(run.out, "") << c.args.back();
        EXPECT_EQ(run.err, c.err) << c.args.back();
    }
}

// The fill as each format writes it: the same grid read back from text,
// .ipuz and .puz; --gloss adds the glosses after the words, or as clues.
TEST(FillCommand, FormatsWriteTheSameFill)
{
    const std::string grid = "#..\n...\n..#\n";
    ProcessRun plain = kroazer({"--fill", "-"}, grid);
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::string plainGrid = plain.out.substr(0, plain.out.find("\n\n") + 1);
    struct Case {
        std::vector<std::string> args;
        std::string format;
        bool clues;
    } cases[] = {
        {{"--format", "text"}, "text", false},
        {{"--format=ipuz"}, "ipuz", false},
        {{"--format", "puz"}, "puz", false},
        {{"--gloss", "--format", "ipuz"}, "ipuz", true},
        {{"--format", "puz", "--gloss"}, "puz", true},
    };
    // The text with glosses: the same grid, then each word, maybe followed
    // by a tab and its gloss.
    ProcessRun glossed = kroazer({"--fill", "-", "--gloss"}, grid);
    ASSERT_EQ(glossed.status, 0) << glossed.err;
    EXPECT_EQ(glossed.out.substr(0, plainGrid.size() + 1), plainGrid + "\n");
    std::vector<std::string> words = checkerLines(plain.out.substr(plainGrid.size() + 1));
    std::vector<std::string> glossedWords = checkerLines(glossed.out.substr(plainGrid.size() + 1));
    ASSERT_EQ(words.size(), glossedWords.size()) << glossed.out;
    size_t glosses = 0;
    for (size_t k = 0; k < words.size(); k++) {
        bool hasGloss = glossedWords[k].rfind(words[k] + "\t", 0) == 0 && glossedWords[k].size() > words[k].size() + 1;
        EXPECT_TRUE(hasGloss || glossedWords[k] == words[k]) << glossedWords[k];
        glosses += hasGloss;
    }
    EXPECT_GE(glosses, words.size() / 2) << glossed.out;

    for (const Case &c : cases) {
        std::vector<std::string> args = {"--fill", "-"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessRun run = kroazer(args, grid);
        ASSERT_EQ(run.status, 0) << c.format << run.err;
        EXPECT_EQ(run.err, plain.err) << c.format; // nothing lost
        if (c.format == "text") {
            EXPECT_EQ(run.out, plain.out); // byte for byte
        }
        // The text's grid is what comes before the blank line.
        std::string file = c.format == "text" ? run.out.substr(0, run.out.find("\n\n") + 1) : run.out;
        std::string format;
        Puzzle puzzle, fromText;
        std::vector<PuzzleNote> warnings;
        PuzzleError error;
        ASSERT_TRUE(puzzleReadFile(file, "", false, &format, &puzzle, &warnings, &error)) << c.format << error.detail;
        EXPECT_EQ(format, c.format);
        ASSERT_TRUE(puzzleReadFile(plainGrid, "", false, &format, &fromText, &warnings, &error)) << error.detail;
        EXPECT_EQ(puzzle.cells, fromText.cells) << c.format;
        size_t clues = 0;
        for (const PuzzleClue &clue : puzzle.clues)
            clues += !clue.text.empty();
        EXPECT_EQ(clues, c.clues ? glosses : 0u) << c.format;
    }
}

// A .puz is refused to a terminal, before any search.
TEST(FillCommand, PuzIsNotWrittenToATerminal)
{
    TempFolder folder;
    writeFileBytes(folder.file("grid.txt"), bytesOf("#..\n...\n..#\n"));
    // script gives the program a terminal; -e passes on its exit status.
    ProcessRun run = runProcess({"/usr/bin/script", "-qec", program + " --fill " + folder.file("grid.txt") +
                                                            " --format puz", "/dev/null"});
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("kroazer: --format puz writes a binary file: send standard output to a file"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("ACROSS"), std::string::npos) << run.out;
}

// Where each cell of a printed row begins, in characters: CH and C'H are
// one cell each, the spaces that pad a column are none.
std::vector<size_t> cellStarts(const std::string &row)
{
    std::vector<size_t> starts;
    size_t column = 0;
    for (size_t i = 0; i < row.size();) {
        size_t length = row.compare(i, 3, "C'H") == 0 ? 3 : row.compare(i, 2, "CH") == 0 ? 2 : 1;
        if (row[i] != ' ')
            starts.push_back(column);
        for (size_t k = 0; k < length; k++)
            column += (row[i + k] & 0xC0) != 0x80;
        i += length;
    }
    return starts;
}

TEST(FillCommand, JoinedLettersKeepTheColumnsAlignedAndReadBack)
{
    const std::string grid = "C'H....\n#.#.#\n";
    ProcessRun run = kroazer({"--fill", "-", "--lizherenno\xC3\xB9"}, grid);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> rows = checkerLines(run.out.substr(0, run.out.find("\n\n") + 1));
    ASSERT_EQ(rows.size(), 2u) << run.out;
    EXPECT_EQ(rows[0].rfind("C'H", 0), 0u) << run.out;
    EXPECT_EQ(cellStarts(rows[0]), cellStarts(rows[1])) << run.out;
    EXPECT_EQ(cellStarts(rows[0]).size(), 5u) << run.out;
    // The printed grid, given back with its words fixed, is the same grid.
    ProcessRun again = kroazer({"--fill", "-", "--lizherennou"}, rows[0] + "\n" + rows[1] + "\n");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, run.out);
}

TEST(FillCommand, ByteOrderMarkBeforeTheGridIsSkipped)
{
    const std::string grid = "#..\n...\n..#\n";
    ProcessRun plain = kroazer({"--fill", "-"}, grid);
    ASSERT_EQ(plain.status, 0) << plain.err;
    TempFolder folder;
    writeFileBytes(folder.file("grid.txt"), bytesOf("\xEF\xBB\xBF" + grid));
    for (ProcessRun run : {kroazer({"--fill", "-"}, "\xEF\xBB\xBF" + grid), kroazer({"--fill", folder.file("grid.txt")})}) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, plain.out);
    }
}

// A 10x10 grid without blocks: ten-letter words crossing everywhere, which
// no search settles in seconds. (Larger open squares are no test: their
// letters do not even agree at the corners, so they fail at once.)
std::string openGrid(int side)
{
    std::string grid;
    for (int row = 0; row < side; row++)
        grid += std::string((size_t)side, '.') + "\n";
    return grid;
}

// The part of a partial fill above the blank line: a grid as tall as asked.
void expectGridRows(const std::string &out, int rows)
{
    std::vector<std::string> lines = checkerLines(out);
    ASSERT_GT(lines.size(), (size_t)rows) << out;
    for (int row = 0; row < rows; row++)
        EXPECT_EQ(checkerCells(lines[row], false).size(), (size_t)rows) << out;
    EXPECT_EQ(lines[rows], "") << out;
}

TEST(FillCommand, GivesUpAfterItsSecondsWithTheBestPartialFill)
{
    ProcessRun run = kroazer({"--fill", "-", "--seconds", "1"}, openGrid(10));
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("kroazer: no fill found in time ("), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the hardest slot was "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("kroazer: best partial fill: "), std::string::npos) << run.err;
    expectGridRows(run.out, 10);
}

TEST(FillCommand, CtrlCStopsWithTheBestPartialFill)
{
    TempFolder folder;
    writeFileBytes(folder.file("grid.txt"), bytesOf(openGrid(10)));
    ProcessOptions options;
    options.timeoutMilliseconds = 60000;
    RunningProcess running;
    ASSERT_TRUE(processStart({program, "--fill", folder.file("grid.txt"), "--seconds", "0"}, options, &running));
    // Once it says how far it got, it is searching.
    bool searching = processPump(&running, options, [](const ProcessRun &run) {
        return run.err.find("slots filled") != std::string::npos;
    });
    kill(running.pid, SIGINT);
    ProcessRun run = processFinish(&running, options);
    EXPECT_TRUE(searching) << run.err;
    ASSERT_EQ(run.signal, 0) << "ended by signal " << run.signal;
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("kroazer: interrupted ("), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("kroazer: best partial fill: "), std::string::npos) << run.err;
    expectGridRows(run.out, 10);
}

} // namespace
