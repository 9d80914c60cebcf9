// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer's grid text: one row a line, '#' a block, '.' an open cell, a
// letter a fixed cell; blank lines and lines that begin with ';' skipped.
// The one reader of it, for the filler, the terminal and the web page.
#ifndef KROAZER_PUZZLE_TEXT_H
#define KROAZER_PUZZLE_TEXT_H

#include "puzzle.h"

// Reads a grid from UTF-8 text (’ counts as '; spaces at the end of a line
// are dropped; with `joined`, ch and c'h in any case are one cell each, and
// spaces between cells are dropped too, as the writer aligns columns with
// them). true on success; false with *error (codes "nul-byte", "encoding",
// "bad-char", "ragged", "grid-size", "empty") and the puzzle unchanged.
bool puzzleReadText(const std::string &text, bool joined, Puzzle *puzzle, PuzzleError *error);

// The grid as text, each column padded to its widest cell so that CH and
// C'H keep the columns aligned. Cells the text cannot hold are written as
// open cells; puzzleTextLosses says which. The text reads back as the same
// grid with ch and c'h joined when it holds CH or C'H cells, else without.
std::string puzzleWriteText(const Puzzle &puzzle);

// What the text format cannot hold of the puzzle.
std::vector<PuzzleNote> puzzleTextLosses(const Puzzle &puzzle);

#endif
