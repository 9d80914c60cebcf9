// SPDX-License-Identifier: GPL-3.0-or-later
/* The grid words of the loaded word list, by length: the words whose every
 * byte is a letter, with a vowel, not written all in capitals (abbreviations,
 * acronyms, Roman numerals), folded to small letters, each once. Letters are coded
 * as small numbers (their rank among the letters in use) so that a set of
 * letters fits in 64 bits. */
#ifndef KROAZER_FILL_WORDS_H
#define KROAZER_FILL_WORDS_H

#include "fill_grid.h"
#include "fill_letters.h"

#include <stdint.h>
#include <vector>

enum {
    fillMaxWordLength = 62,
    fillMaxLetters = 64,
};

struct FillWords {
    int letterCount;
    unsigned char letterByte[fillMaxLetters]; /* letter code -> byte */
    int letterCode[256];                      /* byte -> letter code, or -1 */
    /* For each length n, count[n] words of n letter codes each, one after
     * the other in code order (which is the bytes' order). Only the lengths
     * of the grid's slots are loaded. */
    std::vector<unsigned char> codes[fillMaxWordLength + 1];
    uint32_t count[fillMaxWordLength + 1];
};

/* Loads the grid words of every slot length of the grid from the loaded
 * store. 0 on success, 1 when the store could not be searched. */
int fillLoadWords(const FillGrid *grid, const FillLetters *letters, FillWords *words);

/* The grid words that fit a slot's fixed letters, by number in words->codes
 * of its length, ascending, found with the library's search of the slot's
 * pattern. */
int fillSlotCandidates(const FillGrid *grid, int slot, const FillLetters *letters, const FillWords *words,
                       std::vector<int32_t> *candidates);

/* 1 when some grid word fits the slot's fixed letters, else 0: one search
 * that stops at the first such word, before any list is made. */
int fillSlotHasWord(const FillGrid *grid, int slot, const FillLetters *letters);

/* The slot's pattern as the search takes it: its fixed letters in either
 * case, '.' for open cells. */
std::string fillSlotPattern(const FillGrid *grid, int slot, const FillLetters *letters);

#endif
