// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's numbering and the check of its cells.
#include "puzzle.h"

#include "codepage.h"
#include "letter_case.h"

const char puzzleBlock[] = "#";

// Everything outside the grid counts as a block, so the callers can look one cell past any edge
// without a test of their own. The range tests must come first, as they guard the index.
bool puzzleIsBlock(const Puzzle &puzzle, int row, int column)
{
    return row < 0 || column < 0 || row >= puzzle.height || column >= puzzle.width ||
           puzzle.cells[(size_t)row * puzzle.width + column] == puzzleBlock;
}

// Numbers the cells row by row from 1, leaving 0 where no entry begins. An entry begins after a
// block or edge when the next cell is open. A cell that starts both ways takes one number: an open
// 3 by 3 grid gets 1, 2, 3 along the top and 4, 5 below the 1.
std::vector<int> puzzleNumbers(const Puzzle &puzzle)
{
    std::vector<int> numbers(puzzle.cells.size(), 0);
    int next = 1;
    for (int row = 0; row < puzzle.height; row++) {
        for (int column = 0; column < puzzle.width; column++) {
            if (puzzleIsBlock(puzzle, row, column))
                continue;
            bool across = puzzleIsBlock(puzzle, row, column - 1) && !puzzleIsBlock(puzzle, row, column + 1);
            bool down = puzzleIsBlock(puzzle, row - 1, column) && !puzzleIsBlock(puzzle, row + 1, column);
            if (across || down)
                numbers[(size_t)row * puzzle.width + column] = next++;
        }
    }
    return numbers;
}

// Lists all across entries, then all down ones, each in rising number order.
std::vector<PuzzleEntry> puzzleEntries(const Puzzle &puzzle)
{
    std::vector<int> numbers = puzzleNumbers(puzzle);
    std::vector<PuzzleEntry> entries;
    for (int down = 0; down < 2; down++) {
        for (int row = 0; row < puzzle.height; row++) {
            for (int column = 0; column < puzzle.width; column++) {
                int number = numbers[(size_t)row * puzzle.width + column];
                // A number says only that some entry starts here, so the cell before it in this
                // direction is tested again.
                if (!number || !puzzleIsBlock(puzzle, down ? row - 1 : row, down ? column : column - 1))
                    continue;
                int length = 0;
                while (!puzzleIsBlock(puzzle, down ? row + length : row, down ? column : column + length))
                    length++;
                // A cell numbered for its down entry may stand alone across; that run of length 1
                // is no entry.
                if (length >= 2)
                    entries.push_back({number, down != 0, row, column, length});
            }
        }
    }
    return entries;
}

// Gives one index into entries for each clue, in clue order, or -1 where no entry matches. Clues
// with the same number and direction share an entry.
std::vector<int> puzzleClueEntries(const Puzzle &puzzle, const std::vector<PuzzleEntry> &entries)
{
    // Entries by number, across and down: numbers run from 1 up to at most
    // the number of cells.
    std::vector<int> byNumber[2];
    for (size_t k = 0; k < entries.size(); k++) {
        std::vector<int> &list = byNumber[entries[k].down];
        // Gaps are filled with -1: across entries numbered 1 and 4 give the list -1, 0, -1, -1, 1.
        if ((size_t)entries[k].number >= list.size())
            list.resize((size_t)entries[k].number + 1, -1);
        list[(size_t)entries[k].number] = (int)k;
    }
    std::vector<int> found;
    for (const PuzzleClue &clue : puzzle.clues) {
        const std::vector<int> &list = byNumber[clue.down];
        found.push_back(clue.number > 0 && (size_t)clue.number < list.size() ? list[(size_t)clue.number] : -1);
    }
    return found;
}

// Position counts from 0 and is not checked against the length. In a grid 5 wide, position 2 of a
// down entry at row 1, column 2 is cell (1 + 2) * 5 + 2 = 17.
int puzzleEntryCell(const Puzzle &puzzle, const PuzzleEntry &entry, int position)
{
    return entry.down ? (entry.row + position) * puzzle.width + entry.column
                      : entry.row * puzzle.width + entry.column + position;
}

// Brings a cell to its one stored form through cp1252, where each letter is a single byte. *cell
// is written only on success. Several letters in one cell are accepted.
bool puzzleCellLetters(const std::string &utf8, std::string *cell)
{
    std::string bytes;
    if (utf8.empty() || cp1252Of(utf8, &bytes, nullptr) != 0 || bytes.find('\0') != std::string::npos)
        return false;
    for (char &c : bytes) {
        c = (char)letterCapital((unsigned char)c);
        // Both apostrophes become the plain one, so c’h and c'h give the same C'H.
        if (c == '\x92') // ’
            c = '\'';
    }
    // Tested ahead of the letter loop, which looks at single bytes and not at the apostrophe's
    // place.
    if (bytes == "CH" || bytes == "C'H") {
        *cell = bytes;
        return true;
    }
    for (unsigned char c : bytes)
        if (!letterIsLetter(c))
            return false;
    *cell = utf8Of(bytes);
    return true;
}

// Stops at the first fault. The sides are checked before their product, and the cell count before
// the cells, so a puzzle that passes can be indexed by row and column.
bool puzzleCheck(const Puzzle &puzzle, PuzzleError *error)
{
    if (puzzle.width < 1 || puzzle.height < 1 || puzzle.width > puzzleMaxSide || puzzle.height > puzzleMaxSide) {
        *error = {"grid-size", 0, -1, "width",
                  "a grid has 1 to " + std::to_string(puzzleMaxSide) + " rows and columns"};
        return false;
    }
    if (puzzle.cells.size() != (size_t)puzzle.width * puzzle.height) {
        *error = {"grid-size", 0, -1, "cells", "the grid needs width times height cells"};
        return false;
    }
    for (size_t k = 0; k < puzzle.cells.size(); k++) {
        const std::string &cell = puzzle.cells[k];
        std::string letters;
        // An empty cell is allowed. A filled one must already be in its stored form: "a" converts
        // to "A", differs from it and is refused.
        if (cell.empty() || cell == puzzleBlock || (puzzleCellLetters(cell, &letters) && letters == cell))
            continue;
        *error = {"bad-char", 0, (long)k, "cells",
                  "cell " + std::to_string(k + 1) + " holds '" + cell + "', not capital letters"};
        return false;
    }
    return true;
}
