// SPDX-License-Identifier: GPL-3.0-or-later
/* What the filler prints: the grid with its letters, and its words by
 * number, in Windows-1252 (the caller converts to UTF-8). */
#ifndef KROAZER_FILL_REPORT_H
#define KROAZER_FILL_REPORT_H

#include "fill_grid.h"
#include "fill_letters.h"
#include "fill_words.h"
#include "puzzle.h"

#include <stdint.h>
#include <string>
#include <vector>

/* A word of the given length as shown: capitals, CH and C'H written out. */
std::string fillShowWord(const FillWords *words, const FillLetters *letters, int length, int32_t word);

/* The chosen words, across then down, each in number order:
 * "1 across KAZH", one a line; with glosses (per slot, Windows-1252), a
 * tab and the slot's gloss after each word that has one. */
std::string fillShowWordList(const FillGrid *grid, const FillWords *words, const FillLetters *letters,
                             const std::vector<int32_t> *chosen, const std::vector<std::string> *glosses = nullptr);

/* The grid as a puzzle (UTF-8) with the words of `chosen` (per slot, a
 * word number or -1) in their cells, in capitals, CH and C'H written out;
 * cells that no chosen word covers keep their fixed letter or stay empty.
 * The glosses (per slot, Windows-1252; may be null) are its clues. */
Puzzle fillPuzzleOf(const FillGrid *grid, const FillWords *words, const FillLetters *letters,
                    const std::vector<int32_t> *chosen, const std::vector<std::string> *glosses);

/* The fill's scores, for standard error, in UTF-8: the average, then the
 * lowest scored words (up to five, lowest first, ties in slot order); on a
 * second line, the words below the common ones (fillCommonScore), in slot
 * order. */
std::string fillShowScores(const FillGrid *grid, const FillWords *words, const FillLetters *letters,
                           const std::vector<int32_t> *chosen);

/* A slot's fixed letters and dots, as shown: "K.Z.Q". */
std::string fillShowSlotPattern(const FillGrid *grid, int slot, const FillLetters *letters);

#endif
