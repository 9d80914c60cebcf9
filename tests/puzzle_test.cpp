// SPDX-License-Identifier: GPL-3.0-or-later
// The puzzle files: the JSON reader, the numbering, the grid text, .ipuz
// and .puz. Files written by hand here from the formats' descriptions are
// read; what the writers write is checked by a .puz checker of this test's
// own, apart from the writer; round trips keep what each format holds; bad
// files give their error codes and change nothing.
#include "json.h"
#include "puzzle_files.h"
#include "puzzle_ipuz.h"
#include "puzzle_puz.h"
#include "puzzle_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- An independent .puz checker ----

// The format's checksum: rotate the 16-bit sum right by one, add the byte.
unsigned checkerSum(const std::string &bytes, size_t from, size_t size, unsigned sum)
{
    // Folds the bytes into the sum given, so a call can carry on from an earlier one: sealPuz
    // chains ranges by passing the last result back in as sum. A size of zero returns sum
    // unchanged.
    for (size_t k = from; k < from + size; k++) {
        // The low bit is kept before the shift would drop it, and comes back as bit 15. With sum 1
        // and the byte 0x41, the rotation gives 0x8000 and the addition 0x8041.
        unsigned low = sum & 1;
        sum = (sum >> 1) | (low << 15);
        // The cast keeps bytes from 0x80 up positive where char is signed; the mask drops the
        // carry so that the sum stays within 16 bits.
        sum = (sum + (unsigned char)bytes[k]) & 0xFFFF;
    }
    return sum;
}

// Low byte first: the bytes 09 01 give 9 + 256 = 265. Both at and at + 1 must lie inside the
// string.
unsigned little16(const std::string &bytes, size_t at)
{
    return (unsigned char)bytes[at] + 256u * (unsigned char)bytes[at + 1];
}

// Overwrites two bytes in place, low byte first, and never lengthens the string. The value must be
// below 65536, which checkerSum's mask ensures.
void setLittle16(std::string *bytes, size_t at, unsigned value)
{
    (*bytes)[at] = (char)(value % 256);
    (*bytes)[at + 1] = (char)(value / 256);
}

// The strings of a .puz as the checksums see them: each with its place.
struct CheckedString {
    // Offsets rather than copies, so that a sum can take in the NUL that follows a string by
    // adding one to its length.
    size_t at, length; // without the NUL
};

// Sets every checksum of a .puz file made by hand: the header's four and
// each section's.
void sealPuz(std::string *bytes)
{
    // Width and height are single bytes, read as unsigned so that sizes above 127 do not turn
    // negative.
    size_t cells = (unsigned char)(*bytes)[0x2C] * (size_t)(unsigned char)(*bytes)[0x2D];
    unsigned clues = little16(*bytes, 0x2E);
    std::vector<CheckedString> strings;
    // The strings begin after two grids of the same size, the solution and the player's. For nine
    // cells that is 0x34 + 18 = 70.
    size_t at = 0x34 + 2 * cells;
    // Three strings come before the clues and the notes after them, so four clues make eight
    // strings. The notes' NUL must be there even when they are empty. When the loop ends, at
    // stands on the first section, where the last loop of this function takes it up.
    for (unsigned k = 0; k < 4 + clues; k++) {
        size_t end = bytes->find('\0', at);
        strings.push_back({at, end - at});
        at = end + 1;
    }
    // title, author, copyright with their NUL; clues without; notes with.
    unsigned text = 0;
    // The sum depends on the order, so the strings go in as they stand in the file. With four
    // clues, indexes 3 to 6 are clues and 7 is the notes.
    for (size_t k = 0; k < strings.size(); k++) {
        bool clue = k >= 3 && k < 3 + clues;
        // An empty string is left out together with its NUL: adding a zero byte would still rotate
        // the sum and change it.
        if (strings[k].length)
            text = checkerSum(*bytes, strings[k].at, strings[k].length + (clue ? 0 : 1), text);
    }
    // Covers the eight header bytes from 0x2C to 0x33, among them the size and the clue count, so
    // these must be final before the file is sealed.
    unsigned cib = checkerSum(*bytes, 0x2C, 8, 0);
    unsigned solution = checkerSum(*bytes, 0x34, cells, 0);
    unsigned grid = checkerSum(*bytes, 0x34 + cells, cells, 0);
    // The file's sum is one chain: it starts from the header's sum, runs through both grids, and
    // then takes the strings by the same rules as the text sum.
    unsigned whole = checkerSum(*bytes, 0x34 + cells, cells, checkerSum(*bytes, 0x34, cells, cib));
    for (size_t k = 0; k < strings.size(); k++) {
        bool clue = k >= 3 && k < 3 + clues;
        if (strings[k].length)
            whole = checkerSum(*bytes, strings[k].at, strings[k].length + (clue ? 0 : 1), whole);
    }
    // The places written here, below 0x18, lie outside every range summed above. Sealing a file
    // twice therefore gives the same bytes, which puzProblems relies on.
    setLittle16(bytes, 0x00, whole);
    setLittle16(bytes, 0x0E, cib);
    const unsigned parts[4] = {cib, solution, grid, text};
    const char mask[] = "ICHEATED";
    // The four low bytes go to 0x10 to 0x13 under the first half of the mask, the four high bytes
    // to 0x14 to 0x17 under the second. A low byte of 0x09 in the first sum is stored as 0x49 ^
    // 0x09 = 0x40.
    for (int k = 0; k < 4; k++) {
        (*bytes)[0x10 + k] = (char)(mask[k] ^ (parts[k] & 0xFF));
        (*bytes)[0x14 + k] = (char)(mask[4 + k] ^ (parts[k] >> 8));
    }
    // Sections: name, length, checksum of the data, data, NUL.
    while (at + 8 <= bytes->size()) {
        // The length counts the data alone, without the eight bytes before it or the NUL after it.
        // A GRBS section for nine cells has length 9 and takes 18 bytes in all.
        unsigned length = little16(*bytes, at + 4);
        setLittle16(bytes, at + 6, checkerSum(*bytes, at + 8, length, 0));
        at += 8 + length + 1;
    }
}

// What is wrong with a .puz's checksums, or "" when they are all right.
std::string puzProblems(const std::string &bytes)
{
    // The size is tested first because compare throws when its start lies past the end. The length
    // 12 is given so that the NUL after the name is compared too.
    if (bytes.size() < 0x34 || bytes.compare(2, 12, std::string("ACROSS&DOWN\0", 12)) != 0)
        return "no header";
    // Seals a copy afresh and looks for where it differs from the original. Past the header test
    // the body must be complete, since sealPuz walks all the strings by their NULs.
    std::string sealed = bytes;
    sealPuz(&sealed);
    if (sealed.compare(0, 2, bytes, 0, 2) != 0)
        return "file checksum";
    if (sealed.compare(0x0E, 2, bytes, 0x0E, 2) != 0)
        return "CIB checksum";
    if (sealed.compare(0x10, 8, bytes, 0x10, 8) != 0)
        return "masked checksums";
    // The header's sums have been found equal by now, and sealPuz changes nothing else but the
    // sections' sums, so a difference left over must be in one of those.
    if (sealed != bytes)
        return "section checksum";
    return "";
}

// Shows a grid as one line for comparison, with "." for an open cell without a letter and "/"
// after each row. The sample gives "KAT/A#O/BO(CH)/"; the brackets keep a CH cell apart from a C
// beside an H.
std::string cellsOf(const Puzzle &puzzle)
{
    std::string shown;
    for (int row = 0; row < puzzle.height; row++) {
        for (int column = 0; column < puzzle.width; column++) {
            const std::string &cell = puzzle.cells[(size_t)row * puzzle.width + column];
            shown += cell.empty() ? "." : cell.size() > 1 ? "(" + cell + ")" : cell;
        }
        shown += "/";
    }
    return shown;
}

// Keeps the order of the list, so two puzzles with the same clues in another order compare as
// different. The sample begins "1A Kazh, hep z|".
std::string cluesOf(const Puzzle &puzzle)
{
    std::string shown;
    for (const PuzzleClue &clue : puzzle.clues)
        shown += std::to_string(clue.number) + (clue.down ? "D " : "A ") + clue.text + "|";
    return shown;
}

// Joins the codes with single spaces, so one comparison checks which notes there are, how many and
// in what order. No notes give "".
std::string codesOf(const std::vector<PuzzleNote> &notes)
{
    std::string codes;
    for (const PuzzleNote &note : notes)
        codes += (codes.empty() ? "" : " ") + note.code;
    return codes;
}

// A 3 x 3 puzzle with a block, a CH cell and every text field:
//   K A T
//   A # O
//   B O CH
Puzzle samplePuzzle()
{
    // The numbering gives 1 to K, 2 to T and 3 to B, which makes four entries: 1 and 3 across, 1
    // and 2 down. Each has its clue here, and tests that add a clue or open the block count on
    // this. The texts are UTF-8, with characters that ISO-8859-1 has too.
    Puzzle puzzle;
    puzzle.width = puzzle.height = 3;
    puzzle.cells = {"K", "A", "T", "A", "#", "O", "B", "O", "CH"};
    puzzle.title = "Kroaz-ger";
    puzzle.author = "Anna Le Gall";
    puzzle.copyright = "\xC2\xA9 2026";
    puzzle.notes = "Evit ar vugale.";
    puzzle.clues = {{false, 1, "Kazh, hep z"}, {false, 3, "Bo\xC3\xB1"}, {true, 1, "Kab"}, {true, 2, "Toch"}};
    return puzzle;
}

// Uses EXPECT throughout, so a failure shows all the fields that differ and not just the first.
// Clues are compared in order: a caller that reads a .puz must first put the expected ones in that
// format's order.
void expectSame(const Puzzle &a, const Puzzle &b)
{
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(cellsOf(a), cellsOf(b));
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.author, b.author);
    EXPECT_EQ(a.copyright, b.copyright);
    EXPECT_EQ(a.notes, b.notes);
    EXPECT_EQ(cluesOf(a), cluesOf(b));
}

// ---- JSON ----

TEST(Json, ReadsValuesAndRefusesWhatIsNotJson)
{
    JsonValue value;
    JsonError error;
    ASSERT_TRUE(jsonParse(" {\"a\": [1, -2.5e1, true, null, \"\\u00e9\\ud83d\\ude00\\n\"], \"a\": 3} ", &value, &error))
        << error.detail;
    long three = 0;
    ASSERT_TRUE(value.member("a")->wholeNumber(0, 9, &three)); // the last of a name counts
    EXPECT_EQ(three, 3);
    // Both members named "a" stay in the list, so index 0 is still the array. The size is asserted
    // because the next lines index into it.
    ASSERT_EQ(value.members[0].second.items.size(), 5u);
    EXPECT_EQ(value.members[0].second.items[1].number, -25.0);
    EXPECT_EQ(value.members[0].second.items[4].text, "\xC3\xA9\xF0\x9F\x98\x80\n");
    // Quotes, backslashes and control characters are escaped, a newline in its short form, while
    // UTF-8 beyond ASCII passes through unchanged.
    EXPECT_EQ(jsonQuoted("a\"\\\x01\n\xC3\xA9"), "\"a\\\"\\\\\\u0001\\n\xC3\xA9\"");

    struct Case {
        std::string text;
        int line;
    } bad[] = {
        {"", 1}, {"{", 1}, {"[1,]", 1}, {"{\"a\" 1}", 1}, {"\n\n01", 3}, {"1 2", 1}, {"\"\\x\"", 1},
        {"\"a\nb\"", 1}, {"\"\\ud800\"", 1}, {"\"\\udc00\"", 1}, {"\"\xC3\"", 1}, {"\"\xC0\xAF\"", 1},
        {"\"\xED\xA0\x80\"", 1}, {"tru", 1}, {"-", 1}, {"1.", 1}, {"1e", 1}, {"{1:2}", 1},
        {std::string(200, '['), 1},
    };
    for (const Case &c : bad) {
        EXPECT_FALSE(jsonParse(c.text, &value, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
    }
}

// ---- Numbering ----

TEST(PuzzleNumbers, NumbersEachCellThatBeginsAnEntryInRowOrder)
{
    Puzzle puzzle;
    ASSERT_TRUE([&] {
        PuzzleError error;
        return puzzleReadText("...#\n.#..\n....\n#...\n", false, &puzzle, &error);
    }());
    // One number per cell, row by row, with 0 where no entry begins. The cell at row 0, column 1
    // gets 0 because it continues an across entry and has a block below; the cell under that block
    // gets 6, since a down entry of two begins there.
    std::vector<int> numbers = puzzleNumbers(puzzle);
    EXPECT_EQ(numbers, (std::vector<int>{1, 0, 2, 0, 0, 0, 3, 4, 5, 6, 0, 0, 0, 7, 0, 0}));
    std::string entries;
    for (const PuzzleEntry &entry : puzzleEntries(puzzle))
        entries += std::to_string(entry.number) + (entry.down ? "D" : "A") + std::to_string(entry.length) + " ";
    // All across entries come first, then all down ones, each group by number. Number 1 begins an
    // entry both ways and so appears twice.
    EXPECT_EQ(entries, "1A3 3A2 5A4 7A3 1D3 2D4 4D3 6D2 ");
    // A lone open cell starts nothing.
    EXPECT_EQ(puzzleNumbers(Puzzle{1, 1, {""}, "", "", "", "", {}}), std::vector<int>{0});
}

// ---- The grid text ----

TEST(PuzzleText, RoundTripsTheGridWithJoinedLetters)
{
    Puzzle puzzle = samplePuzzle();
    std::string text = puzzleWriteText(puzzle);
    EXPECT_EQ(text, "KAT\nA#O\nBOCH\n"); // the last column is as wide as CH, then trimmed
    puzzle.cells[2] = "C'H";
    puzzle.cells[4] = "";
    text = puzzleWriteText(puzzle);
    EXPECT_EQ(text, "KAC'H\nA.O\nBOCH\n");
    Puzzle read;
    PuzzleError error;
    // With true as the second argument C'H is read as one cell, which gives three cells in every
    // row.
    ASSERT_TRUE(puzzleReadText(text, true, &read, &error)) << error.detail;
    EXPECT_EQ(cellsOf(read), cellsOf(puzzle));
    // Without joined letters the apostrophe of C'H is no cell.
    EXPECT_FALSE(puzzleReadText(text, false, &read, &error));
    EXPECT_EQ(error.code, "bad-char");
    // Read without joining, KACH is four cells above a row of three.
    EXPECT_FALSE(puzzleReadText("KACH\nA.O\n", false, &read, &error));
    EXPECT_EQ(error.code, "ragged");
    // A C cell beside an H cell stays two cells when read joined.
    puzzle.cells = {"C", "H", "CH", "#", "C", "H", "C", "H", "#"};
    // The writer puts a space between a C cell and an H cell after it, as they would otherwise
    // read back as one CH. H followed by CH needs no space.
    text = puzzleWriteText(puzzle);
    EXPECT_EQ(text, "C HCH\n#C H\nC H#\n");
    ASSERT_TRUE(puzzleReadText(text, true, &read, &error)) << error.detail;
    EXPECT_EQ(cellsOf(read), cellsOf(puzzle));
    // The text format holds the grid alone, so each of the sample's filled text fields is reported
    // as lost.
    EXPECT_EQ(codesOf(puzzleTextLosses(samplePuzzle())), "title author copyright notes clues");
}

TEST(PuzzleText, RefusesMalformedGridsWithTheirCodes)
{
    struct Case {
        std::string text, code;
        int line;
    } cases[] = {
        {"...\n..\n", "ragged", 2},
        {"k?.\n", "bad-char", 1},
        {"..\n.\xE2\x82\xAC\n", "bad-char", 2},
        {"k\xCE\xB1.\n", "encoding", 1},
        {std::string("..\n.\0.\n", 7), "nul-byte", 2},
        {"; only a comment\n\n", "empty", 0},
        {std::string(256, '.'), "grid-size", 1},
        {[] {
             std::string rows;
             for (int k = 0; k < 256; k++)
                 rows += "..\n";
             return rows;
         }(),
         "grid-size", 256},
    };
    for (const Case &c : cases) {
        // The puzzle starts out filled, so a reader that stored part of a grid before failing
        // would be caught by the comparison below.
        Puzzle puzzle = samplePuzzle();
        PuzzleError error;
        EXPECT_FALSE(puzzleReadText(c.text, false, &puzzle, &error)) << c.text;
        EXPECT_EQ(error.code, c.code) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        expectSame(puzzle, samplePuzzle()); // nothing changed
    }
}

// ---- .ipuz ----

const char handIpuz[] = R"({
  "version": "http://ipuz.org/v2",
  "kind": ["http://ipuz.org/crossword#1"],
  "title": "Kroaz-ger", "author": "Anna Le Gall", "copyright": "\u00a9 2026",
  "notes": "Evit ar vugale.",
  "dimensions": {"width": 3, "height": 3},
  "puzzle": [[1, 0, {"cell": 2, "style": {"shapebg": "circle"}}], [0, "#", {"style": {"color": "red"}}], ["3", 0, 0]],
  "solution": [["k", "A", "T"], ["A", null, "O"], ["B", {"value": "O"}, "Ch"]],
  "clues": {
    "Across": [[1, "Kazh, hep z"], {"number": 3, "clue": "Bo\u00f1"}],
    "Down": [[1, "Kab"], ["2", "Toch"]]
  }
})";

TEST(PuzzleIpuz, ReadsAFileWrittenByHand)
{
    Puzzle puzzle;
    std::vector<PuzzleNote> warnings;
    PuzzleError error;
    // The file mixes the forms that a cell may take: plain numbers, a number as a string, objects
    // with or without "cell", and solutions as strings, objects or null. Small letters come out as
    // capitals, so "k" and "Ch" match the sample's K and CH.
    ASSERT_TRUE(puzzleReadIpuz(handIpuz, &puzzle, &warnings, &error)) << error.detail;
    expectSame(puzzle, samplePuzzle());
    // The styles on two cells are dropped without a warning.
    EXPECT_EQ(codesOf(warnings), "");
    // The older form, wrapped in a call.
    ASSERT_TRUE(puzzleReadIpuz(std::string("ipuz(") + handIpuz + ")", &puzzle, &warnings, &error)) << error.detail;
    expectSame(puzzle, samplePuzzle());
}

TEST(PuzzleIpuz, RoundTripsEverythingItHolds)
{
    Puzzle puzzle = samplePuzzle();
    // A newline, double quotes, a curly apostrophe and a character of four bytes try the quoting;
    // none of them counts as a loss in this format.
    puzzle.notes = "Linenno\xC3\xB9\n\"doubl\" \xE2\x80\x99 \xF0\x9F\x98\x80";
    puzzle.cells[4] = ""; // an open cell without its letter
    puzzle.cells[4] = "#";
    EXPECT_EQ(codesOf(puzzleIpuzLosses(puzzle)), "");
    Puzzle read;
    std::vector<PuzzleNote> warnings;
    PuzzleError error;
    ASSERT_TRUE(puzzleReadIpuz(puzzleWriteIpuz(puzzle), &read, &warnings, &error)) << error.detail;
    expectSame(read, puzzle);
    // An unfilled grid: no letters, no solution written.
    Puzzle empty = puzzle;
    // The block is kept, so the numbering and the clues still fit the grid.
    for (std::string &cell : empty.cells)
        if (cell != "#")
            cell = "";
    ASSERT_TRUE(puzzleReadIpuz(puzzleWriteIpuz(empty), &read, &warnings, &error)) << error.detail;
    expectSame(read, empty);
}

TEST(PuzzleIpuz, WarnsOfWhatItReadsOtherwise)
{
    std::string file = handIpuz;
    // Each edit searches the text as it stands after the one before, so changes of length do no
    // harm. The counts 9, 13 and 11 are the lengths of the pieces searched for and must change
    // with them.
    file.replace(file.find("[0, \"#\", "), 9, "[0, null, ");         // an omitted cell
    file.replace(file.find("[\"2\", \"Toch\"]"), 13, "[9, \"Toch\"]"); // no 9 down
    file.replace(file.find("[\"3\", 0, 0]"), 11, "[\"4\", 0, 0]");   // numbered otherwise
    Puzzle puzzle;
    std::vector<PuzzleNote> warnings;
    PuzzleError error;
    ASSERT_TRUE(puzzleReadIpuz(file, &puzzle, &warnings, &error)) << error.detail;
    // The codes come in the reader's order, not that of the edits above: cells, then numbers, then
    // clues.
    EXPECT_EQ(codesOf(warnings), "omitted-cells numbers-differ clue-without-entry");
    // The cell given as null is taken as a block, as the sample has it.
    EXPECT_EQ(puzzle.cells[4], "#");
}

TEST(PuzzleIpuz, RefusesBadFilesWithTheirCodes)
{
    // When the piece to replace is gone from handIpuz, this returns a text that is not JSON. The
    // case then fails on its code or its line, where an unedited file would hide the mistake.
    auto edited = [](const char *from, const char *to) {
        std::string file = handIpuz;
        size_t at = file.find(from);
        return at == std::string::npos ? std::string("missing ") + from : file.replace(at, strlen(from), to);
    };
    struct Case {
        std::string file, code, field;
        int line;
    } cases[] = {
        {"{\"version\": ", "bad-json", "", 1},
        {edited("\"Down\": [[1", "\"Down\": [[1,,"), "bad-json", "", 11},
        {"[1, 2]", "not-ipuz", "version", 0},
        {edited("http://ipuz.org/v2", "v2"), "not-ipuz", "version", 0},
        {edited("http://ipuz.org/crossword#1", "http://ipuz.org/sudoku#1"), "ipuz-kind", "kind", 0},
        {edited("\"kind\": [\"http://ipuz.org/crossword#1\"],", ""), "ipuz-kind", "kind", 0},
        {edited("\"width\": 3", "\"width\": 0"), "grid-size", "dimensions", 0},
        {edited("\"height\": 3", "\"height\": 256"), "grid-size", "dimensions", 0},
        {edited("\"width\": 3", "\"width\": 2.5"), "grid-size", "dimensions", 0},
        {edited("\"width\": 3", "\"width\": 4"), "grid-size", "puzzle", 0},
        {edited("[\"A\", null, \"O\"]", "[\"A\", null]"), "grid-size", "solution", 0},
        {edited("\"B\", {\"value\"", "\"7\", {\"value\""), "bad-char", "solution", 0},
        {edited("\"Ch\"", "\"\xE2\x82\xAC\""), "bad-char", "solution", 0},
        {edited("\"title\": \"Kroaz-ger\"", "\"title\": 5"), "bad-field", "title", 0},
        {edited("\"clues\": {", "\"clues\": [], \"x\": {"), "bad-field", "clues", 0},
        {edited("\"puzzle\"", "\"puzzles\""), "bad-field", "puzzle", 0},
    };
    for (const Case &c : cases) {
        Puzzle puzzle = samplePuzzle();
        std::vector<PuzzleNote> warnings;
        PuzzleError error;
        EXPECT_FALSE(puzzleReadIpuz(c.file, &puzzle, &warnings, &error)) << c.file;
        EXPECT_EQ(error.code, c.code) << c.file;
        EXPECT_EQ(error.field, c.field) << c.file;
        EXPECT_EQ(error.line, c.line) << c.file;
        expectSame(puzzle, samplePuzzle());
    }
}

// ---- .puz ----

// The sample as a .puz written by hand: the header, the solution, the
// player's grid, the texts in ISO-8859-1 and a rebus for the CH cell.
std::string handPuz()
{
    // Starts as a header of NULs, so whatever is not set below is zero, the places of the
    // checksums included.
    std::string bytes(0x34, '\0');
    bytes.replace(2, 12, std::string("ACROSS&DOWN\0", 12));
    bytes.replace(0x18, 4, std::string("1.3\0", 4));
    bytes[0x2C] = 3;
    bytes[0x2D] = 3;
    bytes[0x2E] = 4; // clues
    bytes[0x30] = 1;
    // A cell of several letters stands here by its first one, so CH is C. The block is "." in both
    // grids, and both must have nine bytes.
    bytes += "KATA.OBOC";
    bytes += "----.----";
    // The lengths are given because the literals hold NULs: 10 + 13 + 7 = 30 bytes here. A change
    // to a text must change its count too.
    bytes += std::string("Kroaz-ger\0Anna Le Gall\0\xA9 2026\0", 30);
    // The clues by number, across before down: 1 across, 1 down, 2 down, 3 across.
    bytes += std::string("Kazh, hep z\0Kab\0Toch\0Bo\xF1\0", 25);
    bytes += std::string("Evit ar vugale.\0", 16);
    // GRBS has a byte for each cell, 0 for a plain one. The ninth cell has 1, which is the key in
    // RTBL plus one and so points to "0:CH". The two zero bytes after each length are filled in by
    // sealPuz.
    bytes += std::string("GRBS\x09\0\0\0", 8) + std::string(8, '\0') + "\x01" + std::string(1, '\0');
    bytes += std::string("RTBL\x06\0\0\0", 8) + " 0:CH;" + std::string(1, '\0');
    // Comes last because the checksums cover all that was appended.
    sealPuz(&bytes);
    return bytes;
}

TEST(PuzzlePuz, ReadsAFileWrittenByHand)
{
    Puzzle puzzle;
    std::vector<PuzzleNote> warnings;
    PuzzleError error;
    ASSERT_TRUE(puzzleReadPuz(handPuz(), &puzzle, &warnings, &error)) << error.detail;
    Puzzle expected = samplePuzzle();
    // The clues are in the order of the file, by number with across before down, so 3 across moves
    // to the end.
    expected.clues = {{false, 1, "Kazh, hep z"}, {true, 1, "Kab"}, {true, 2, "Toch"}, {false, 3, "Bo\xC3\xB1"}};
    expectSame(puzzle, expected);
    EXPECT_EQ(codesOf(warnings), "");
}

TEST(PuzzlePuz, WritesChecksumsThatAnIndependentCheckerAccepts)
{
    // The sample lists its across clues first, so the equal bytes also show that the writer puts
    // the clues into the format's order.
    Puzzle puzzle = samplePuzzle();
    std::string written = puzzleWritePuz(puzzle);
    EXPECT_EQ(puzProblems(written), "");
    EXPECT_EQ(puzProblems(handPuz()), "");
    // The same bytes as the file written by hand.
    EXPECT_EQ(written, handPuz());
}

TEST(PuzzlePuz, RoundTripsWhatItHolds)
{
    Puzzle puzzle = samplePuzzle();
    // C'H needs the rebus sections. The letter in the next cell is two bytes in UTF-8 but a single
    // one, 0xD1, in ISO-8859-1, so the format can hold it.
    puzzle.cells[0] = "C'H";
    puzzle.cells[1] = "\xC3\x91"; // Ñ
    Puzzle read;
    std::vector<PuzzleNote> warnings;
    PuzzleError error;
    EXPECT_EQ(codesOf(puzzlePuzLosses(puzzle)), "");
    std::string written = puzzleWritePuz(puzzle);
    EXPECT_EQ(puzProblems(written), "");
    ASSERT_TRUE(puzzleReadPuz(written, &read, &warnings, &error)) << error.detail;
    Puzzle ordered = puzzle;
    ordered.clues = {{false, 1, "Kazh, hep z"}, {true, 1, "Kab"}, {true, 2, "Toch"}, {false, 3, "Bo\xC3\xB1"}};
    expectSame(read, ordered);
}

TEST(PuzzlePuz, SaysBeforeWritingWhatItCannotHold)
{
    // The changes are lambdas without captures, since they are kept as plain function pointers.
    // The ligature and the curly apostrophe are in Windows-1252 but not in ISO-8859-1, hence the
    // loss. The sample's numbers stop at 3, so a clue for 7 down has no entry.
    struct Case {
        void (*change)(Puzzle *);
        std::string losses;
    } cases[] = {
        {[](Puzzle *p) { p->title = "\xC5\x92uvre"; }, "not-latin1"},                 // Œ
        {[](Puzzle *p) { p->clues[1].text = "\xE2\x80\x99"; }, "not-latin1"},         // ’
        {[](Puzzle *p) { p->cells[1] = "\xC5\x92"; }, "not-latin1"},                  // a cell Œ
        {[](Puzzle *p) { p->cells[1] = ""; }, "empty-cells"},
        {[](Puzzle *p) { p->clues.push_back({true, 7, "nowhere"}); }, "clue-without-entry"},
        {[](Puzzle *p) { p->notes = "\xF0\x9F\x98\x80"; }, "not-latin1"},
    };
    for (const Case &c : cases) {
        Puzzle puzzle = samplePuzzle();
        c.change(&puzzle);
        EXPECT_EQ(codesOf(puzzlePuzLosses(puzzle)), c.losses);
        // Written all the same, with its checksums right.
        EXPECT_EQ(puzProblems(puzzleWritePuz(puzzle)), "");
    }
}

TEST(PuzzlePuz, RefusesBadFilesWithTheirCodes)
{
    const std::string good = handPuz();
    // Changes one bit and leaves the checksums as they were, so the reader must notice the damage
    // itself.
    auto flipped = [&](size_t at) {
        std::string bytes = good;
        bytes[at] ^= 0x20;
        return bytes;
    };
    // Seals again after the change, so the reader gets past the checksums and has to refuse the
    // value.
    auto sealed = [&](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        sealPuz(&bytes);
        return bytes;
    };
    size_t strings = 0x34 + 18;
    size_t sections = good.find("GRBS");
    // Cutting at 13 bytes leaves the name one byte short. A changed letter or title upsets several
    // sums, and the file's is the one reported. The sections are outside that sum, so a changed
    // GRBS byte is reported under the section's own name.
    struct Case {
        std::string bytes, code, field;
    } cases[] = {
        {"", "not-puz", "magic"},
        {good.substr(0, 13), "not-puz", "magic"},
        {good.substr(0, 0x30), "puz-truncated", "header"},
        {good.substr(0, 0x34 + 10), "puz-truncated", "grid"},
        {good.substr(0, strings + 5), "puz-truncated", "strings"},
        {good.substr(0, sections + 12), "puz-truncated", "GRBS"},
        {flipped(0x00), "puz-checksum", "file"},
        {flipped(0x0E), "puz-checksum", "CIB"},
        {flipped(0x12), "puz-checksum", "masked"},
        {flipped(0x34 + 1), "puz-checksum", "file"},  // a solution letter
        {flipped(strings + 2), "puz-checksum", "file"}, // the title
        {flipped(sections + 8 + 8), "puz-checksum", "GRBS"},
        {sealed(0x2C, 0), "grid-size", "dimensions"},
        {[&] { // the block opened: six entries for four clues
             // Opening the centre adds an entry across the middle row and one down the middle
             // column. The block has to go from both grids, the solution and the player's.
             std::string bytes = good;
             bytes[0x34 + 4] = 'X';
             bytes[0x34 + 9 + 4] = '-';
             sealPuz(&bytes);
             return bytes;
         }(),
         "puz-clues", "clues"},
        {sealed(0x34 + 2, '7'), "bad-char", "solution"},
        {sealed(sections + 8 + 8, 2), "puz-rebus", "GRBS"},
    };
    for (const Case &c : cases) {
        // Filled beforehand, as in the other tests of refusal, so that a partial read would show.
        Puzzle puzzle = samplePuzzle();
        std::vector<PuzzleNote> warnings;
        PuzzleError error;
        EXPECT_FALSE(puzzleReadPuz(c.bytes, &puzzle, &warnings, &error)) << c.code << " " << c.field;
        EXPECT_EQ(error.code, c.code) << c.field;
        EXPECT_EQ(error.field, c.field) << c.code;
        expectSame(puzzle, samplePuzzle());
    }
}

TEST(PuzzlePuz, ReadsAScrambledGridWithoutItsLetters)
{
    std::string bytes = handPuz();
    // This byte is in the range summed from 0x2C, so the file has to be sealed again or it would
    // be refused for its checksum.
    bytes[0x32] = 4; // scrambled
    sealPuz(&bytes);
    Puzzle puzzle;
    std::vector<PuzzleNote> warnings;
    PuzzleError error;
    ASSERT_TRUE(puzzleReadPuz(bytes, &puzzle, &warnings, &error)) << error.detail;
    // The file is read and not refused: the block stays, and the other cells come back empty
    // because their letters cannot be relied on.
    EXPECT_EQ(cellsOf(puzzle), ".../.#./.../");
    EXPECT_EQ(codesOf(warnings), "puz-scrambled");
}

// ---- Formats side by side, and the page's JSON ----

TEST(PuzzleFiles, TellsTheFormatByContentThenByName)
{
    // The first three are known by their content, whatever their names: a .puz and an .ipuz called
    // grid.txt, and a brace after a byte order mark and a space. The rest go by the extension, in
    // either case, and a name without one means text.
    struct Case {
        std::string bytes, name, format;
    } cases[] = {
        {handPuz(), "grid.txt", "puz"}, {handIpuz, "grid.txt", "ipuz"}, {"\xEF\xBB\xBF {}", "", "ipuz"},
        {"..#\n", "grid.puz", "puz"},   {"..#\n", "A.IPUZ", "ipuz"},     {"..#\n", "grid", "text"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(puzzleFormatOf(c.bytes, c.name), c.format) << c.name;
}

TEST(PuzzleFiles, ThePagesJsonRoundTripsAndIsChecked)
{
    Puzzle puzzle = samplePuzzle();
    std::string json = puzzleToJson(puzzle);
    Puzzle read;
    PuzzleError error;
    ASSERT_TRUE(puzzleFromJson(json, &read, &error)) << error.detail;
    expectSame(read, puzzle);
    // Letters in any case are taken in capitals.
    ASSERT_TRUE(puzzleFromJson("{\"width\":3,\"height\":1,\"cells\":[\"\xC3\xB1\",\"c\xE2\x80\x99h\",\"\"]}", &read, &error))
        << error.detail;
    // The curly apostrophe in the input has become a plain one.
    EXPECT_EQ(cellsOf(read), "(\xC3\x91)(C'H)./"); // cellsOf brackets a cell of more than one byte
    // Sizes of 0 and of 256 are both refused, as is a cell count that does not match the size. The
    // last case must keep the code "bad-field", because error is used again after the loop.
    struct Case {
        std::string json, code;
    } bad[] = {
        {"{", "bad-json"},
        {"{\"width\":2,\"height\":1,\"cells\":[\"A\"]}", "grid-size"},
        {"{\"width\":0,\"height\":0,\"cells\":[]}", "grid-size"},
        {"{\"width\":256,\"height\":1,\"cells\":[]}", "grid-size"},
        {"{\"width\":2,\"height\":1,\"cells\":[\"A \",\"#\"]}", "bad-char"},
        {"{\"width\":2,\"height\":1,\"cells\":[\"7\",\"#\"]}", "bad-char"},
        {"{\"width\":2,\"height\":1,\"cells\":[\"A\",1]}", "bad-field"},
        {"{\"width\":2,\"height\":1,\"cells\":[\"A\",\"B\"],\"clues\":[{\"direction\":\"up\",\"number\":1}]}",
         "bad-field"},
        {"{\"width\":2,\"height\":1,\"cells\":[\"A\",\"B\"],\"title\":[]}", "bad-field"},
    };
    for (const Case &c : bad) {
        EXPECT_FALSE(puzzleFromJson(c.json, &read, &error)) << c.json;
        EXPECT_EQ(error.code, c.code) << c.json;
    }
    // The first 39 characters end just after the name "field", so the comparison does not depend
    // on which field is given.
    EXPECT_EQ(puzzleErrorJson(error).substr(0, 39), "{\"ok\":false,\"error\":\"bad-field\",\"field\"");
}

TEST(PuzzleFiles, EveryFormatKeepsTheGridThroughAReadBack)
{
    // Just the cells are compared, since the text format drops the title, the notes and the clues.
    Puzzle puzzle = samplePuzzle();
    for (const char *format : {"text", "ipuz", "puz"}) {
        Puzzle read;
        std::string got;
        std::vector<PuzzleNote> warnings;
        PuzzleError error;
        // The name "x" has no extension, so the format must be found from the content. Joined
        // letters are asked for so that CH in the text form comes back as one cell.
        ASSERT_TRUE(puzzleReadFile(puzzleWrite(puzzle, format), "x", true, &got, &read, &warnings, &error))
            << format << error.detail;
        EXPECT_EQ(got, format);
        EXPECT_EQ(cellsOf(read), cellsOf(puzzle)) << format;
    }
}

} // namespace
