// SPDX-License-Identifier: GPL-3.0-or-later
// .ipuz, the open JSON format for puzzles, crossword kind: dimensions, the
// puzzle grid with numbers and blocks, the solution, clues Across and Down,
// title, author, copyright and notes. ch and c'h are multi-letter cells.
#ifndef KROAZER_PUZZLE_IPUZ_H
#define KROAZER_PUZZLE_IPUZ_H

#include "puzzle.h"

enum { ipuzMaxBytes = 16 << 20 };

// Reads an .ipuz file (plain JSON, or wrapped in "ipuz(...)"). true on
// success, with *warnings (codes "omitted-cells", "numbers-differ",
// "clue-without-entry", "clue-skipped"); false with *error (codes
// "bad-json", "not-ipuz", "ipuz-kind", "grid-size", "bad-field",
// "bad-char", "too-big") and the puzzle unchanged.
bool puzzleReadIpuz(const std::string &bytes, Puzzle *puzzle, std::vector<PuzzleNote> *warnings, PuzzleError *error);

// The puzzle as .ipuz JSON (UTF-8). The puzzle must pass puzzleCheck.
std::string puzzleWriteIpuz(const Puzzle &puzzle);

// What .ipuz cannot hold of the puzzle: nothing it keeps is lost.
std::vector<PuzzleNote> puzzleIpuzLosses(const Puzzle &puzzle);

#endif
