// SPDX-License-Identifier: GPL-3.0-or-later
/* The grid words of the loaded word list, by length: the words whose every
 * byte is a letter and whose score reaches the floor, folded to small
 * letters, each once with the best score of its spellings. Above the lowest
 * floor, words with no vowel or written all in capitals (abbreviations,
 * acronyms, Roman numerals) are left out whatever their score, so that a
 * list without scores still keeps them out, unless the user's words name
 * them. Letters are coded as small
 * numbers (their rank among the letters in use) so that a set of letters
 * fits in 64 bits. */
#ifndef KROAZER_FILL_WORDS_H
#define KROAZER_FILL_WORDS_H

#include "fill_grid.h"
#include "fill_letters.h"
#include "word_list.h"
#include "word_list_format.h"

#include <stdint.h>
#include <vector>

enum {
    fillMaxLetters = 64,
    fillMaxScore = 9,     /* scores run from 0 to this */
    fillDefaultScore = 3, /* a word's score when nobody says otherwise */
    /* The default floor: no abbreviations, Roman numerals (1) or
     * capitalised names (2). */
    fillDefaultMinScore = 3,
    /* The floor of the common words: those that Breton text attests
     * outside the spelling dictionary. They still fill a 15x15. */
    fillCommonScore = 4,
};

/* Where the words and their scores come from. */
struct FillWordSource {
    WordList *list; /* the list searched */
    int minScore;   /* words below it are left out */
    /* The score of the word of store line `line` (lines past the store's
     * count are the user's added words), or null: every word scores
     * fillDefaultScore. */
    int (*scoreOf)(uint32_t line, void *context);
    /* Reports the user's added words that fit a pattern, as the store's
     * search does, or null when there are none. Returns -1 on failure. */
    int32_t (*searchAdded)(const WordList *list, const char *pattern,
                           int32_t (*found)(const char *, uint32_t, uint32_t, void *), void *context);
    void *context;
    /* 1 when the user's words name the word of line `line` (added or
     * scored by the user), or null: no such words. The user vouches for
     * these, so they go in grids even written in capitals or without a
     * vowel. */
    int (*namedByUser)(uint32_t line, void *context);
};

/* The list's scores and the user's words, as the library has them, with
 * the given floor. */
FillWordSource fillStoreSource(WordList *list, int minScore);

struct FillWords {
    int letterCount;
    unsigned char letterByte[fillMaxLetters]; /* letter code -> byte */
    int letterCode[256];                      /* byte -> letter code, or -1 */
    /* For each length n, count[n] words of n letter codes each, one after
     * the other in code order (which is the bytes' order). Only the lengths
     * of the grid's slots are loaded. */
    std::vector<unsigned char> codes[wordMaxLength + 1];
    uint32_t count[wordMaxLength + 1];
    /* Each word's score, by length and number. */
    std::vector<unsigned char> scores[wordMaxLength + 1];
    int topScore[wordMaxLength + 1]; /* the highest score of each length */
    /* For each length, the 64-bit words of a set of its words, and the sets
     * [position][letter code] of the words with that letter there, then the
     * sets [score] of the words with that score. */
    int words64[wordMaxLength + 1];
    std::vector<uint64_t> letterSets[wordMaxLength + 1];
    std::vector<uint64_t> scoreSets[wordMaxLength + 1];
};

/* Loads the grid words of every slot length of the grid from the loaded
 * store (and the user's added words), with their scores and sets. 0 on
 * success, 1 when the store could not be searched. */
int fillLoadWords(const FillGrid *grid, const FillLetters *letters, const FillWordSource *source, FillWords *words);

/* The grid words that fit a slot's fixed letters, by number in words->codes
 * of its length, ascending, found with the library's search of the slot's
 * pattern. */
int fillSlotCandidates(const FillGrid *grid, int slot, const FillLetters *letters, const FillWordSource *source,
                       const FillWords *words, std::vector<int32_t> *candidates);

/* 1 when some grid word fits the slot's fixed letters, else 0: one search
 * that stops at the first such word, before any list is made. */
int fillSlotHasWord(const FillGrid *grid, int slot, const FillLetters *letters, const FillWordSource *source);

/* The slot's pattern as the search takes it: its fixed letters in either
 * case, '.' for open cells. */
std::string fillSlotPattern(const FillGrid *grid, int slot, const FillLetters *letters);

#endif
