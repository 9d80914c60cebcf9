// SPDX-License-Identifier: GPL-3.0-or-later
/* The French glosses of a fill's words, for a draft clue sheet. */
#ifndef KROAZER_FILL_GLOSSES_H
#define KROAZER_FILL_GLOSSES_H

#include "fill_grid.h"
#include "fill_letters.h"
#include "fill_words.h"

#include <stdint.h>
#include <string>
#include <vector>

/* For each slot, the French gloss of its chosen word (Windows-1252), or ""
 * when it has none or the slot no word: the gloss of the best scored
 * spelling of the word in the list (any case). */
std::vector<std::string> fillGlosses(WordList *list, const FillGrid *grid, const FillWords *words, const FillLetters *letters,
                                     const std::vector<int32_t> *chosen);

#endif
