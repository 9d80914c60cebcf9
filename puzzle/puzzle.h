// SPDX-License-Identifier: GPL-3.0-or-later
// A crossword puzzle as kroazer keeps it between its file formats: the grid
// (blocks, open cells, letters), its entries numbered in the usual order,
// title, author, copyright, notes and clues. Texts are UTF-8.
#ifndef KROAZER_PUZZLE_H
#define KROAZER_PUZZLE_H

#include <string>
#include <vector>

enum { puzzleMaxSide = 255 };

extern const char puzzleBlock[]; // "#"

struct PuzzleClue {
    bool down = false;
    int number = 0;
    std::string text;
};

struct Puzzle {
    int width = 0, height = 0;
    // width * height cells, row by row: "#" a block, "" an open empty cell,
    // else the cell's letters in capitals ("CH" or "C'H" for the Breton
    // letters written in one cell).
    std::vector<std::string> cells;
    std::string title, author, copyright, notes;
    std::vector<PuzzleClue> clues;
};

// A run of two or more open cells, across or down.
struct PuzzleEntry {
    int number;      // the crossword number of its first cell
    bool down;
    int row, column; // its first cell, from 0
    int length;
};

bool puzzleIsBlock(const Puzzle &puzzle, int row, int column); // outside the grid counts as a block

// Each cell's number, or 0: a cell gets the next number when it begins an
// across or down entry.
std::vector<int> puzzleNumbers(const Puzzle &puzzle);

// The across entries in number order, then the down ones.
std::vector<PuzzleEntry> puzzleEntries(const Puzzle &puzzle);

// For each clue, the index in entries of the entry of its number and
// direction, or -1 when the grid has none.
std::vector<int> puzzleClueEntries(const Puzzle &puzzle, const std::vector<PuzzleEntry> &entries);

// The cell index of letter `position` of an entry.
int puzzleEntryCell(const Puzzle &puzzle, const PuzzleEntry &entry, int position);

// Why a file could not be read, as data: a short stable code (the page
// translates it) and where (line, byte offset, field) when known.
struct PuzzleError {
    std::string code;
    int line = 0;     // from 1; 0 when none
    long offset = -1; // from 0; -1 when none
    std::string field;
    // For a person: the grid text reader gives it in the user's language
    // where the program set one up (the terminal), the others in English.
    std::string detail;
};

// A warning when reading, or a loss when writing: what a file did not say
// cleanly, or what a format cannot hold.
struct PuzzleNote {
    std::string code;
    std::string detail;
};

// A cell's letters as given (any case; ’ for '), checked: only the letters
// that Windows-1252 holds, or CH / C'H. true with the capitals in *cell.
bool puzzleCellLetters(const std::string &utf8, std::string *cell);

// The puzzle is whole: sides in 1..puzzleMaxSide, width * height cells,
// each "#", "" or letters as puzzleCellLetters gives them.
bool puzzleCheck(const Puzzle &puzzle, PuzzleError *error);

#endif
