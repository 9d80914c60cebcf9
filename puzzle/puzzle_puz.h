// SPDX-License-Identifier: GPL-3.0-or-later
// .puz, the Across Lite binary format: a header with checksums, the
// solution and the player's grid, then title, author, copyright, the clues
// in order and the notes, all in ISO-8859-1, then optional sections. Cells
// of more than one letter (CH, C'H) go through the rebus sections GRBS and
// RTBL.
#ifndef KROAZER_PUZZLE_PUZ_H
#define KROAZER_PUZZLE_PUZ_H

#include "puzzle.h"

#include <stdint.h>

// The format's running checksum over a region, from a starting value.
uint16_t puzChecksum(const unsigned char *data, size_t size, uint16_t start);

// Reads a .puz file. true on success, with *warnings ("puz-scrambled");
// false with *error (codes "not-puz", "puz-truncated", "puz-checksum",
// "puz-clues", "puz-rebus", "grid-size", "bad-char") and the puzzle
// unchanged.
bool puzzleReadPuz(const std::string &bytes, Puzzle *puzzle, std::vector<PuzzleNote> *warnings, PuzzleError *error);

// The puzzle as .puz bytes, version 1.3, with its checksums. Texts outside
// ISO-8859-1 are written with '?' and open cells without a letter as 'X':
// puzzlePuzLosses says so first. The puzzle must pass puzzleCheck.
std::string puzzleWritePuz(const Puzzle &puzzle);

// What .puz cannot hold of the puzzle.
std::vector<PuzzleNote> puzzlePuzLosses(const Puzzle &puzzle);

#endif
