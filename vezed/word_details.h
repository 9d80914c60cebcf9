// SPDX-License-Identifier: GPL-3.0-or-later
/* What a list knows of its words beyond their letters, as its handle holds
 * it: the scores, the French glosses and the user's own words
 * (word_scores.h tells what they are). */
#ifndef VEZED_WORD_DETAILS_H
#define VEZED_WORD_DETAILS_H

#include <stdint.h>

#include "word_list_format.h"

struct WordList;

/* The scores of the store's lines as digits, read on first use. */
struct WordScores {
    unsigned char *digits; /* null when not read yet */
    bool missing;          /* a read failed: every word has the default score */
};

/* One gloss: the store's line it belongs to and its text. */
struct Gloss {
    uint32_t line;
    const char *text; /* inside the entry's data, NUL-terminated */
};

struct WordGlosses {
    unsigned char *data; /* the archive's entry, rewritten in place */
    Gloss *glosses;      /* by ascending line */
    uint32_t count;
    bool read;           /* the entry was read and indexed */
    bool missing;        /* reading it failed: no word has a gloss */
};

/* A word the user named. */
struct UserWord {
    char word[wordMaxLength + 1]; /* Windows-1252 */
    int32_t score;
    uint32_t storeLine;           /* userWordNoLine when the store lacks it */
};
enum : uint32_t { userWordNoLine = 0xFFFFFFFFu };

/* A store line the user gave a score. */
struct UserLineScore {
    uint32_t line;
    int32_t score;
};

struct UserWords {
    /* Every distinct word the user named, in the order first named, and a
     * hash table of their numbers + 1 (0 for an empty slot). */
    UserWord *words;
    uint32_t count;
    uint32_t room;
    uint32_t *slots;
    uint32_t slotCount;
    /* Lengths of the user's words: store words of other lengths need no
     * look-up. */
    uint64_t lengths;
    /* The store's words the user named, by ascending line, and the added
     * words' numbers. */
    UserLineScore *storeScores;
    uint32_t storeScoreCount;
    uint32_t *added;
    uint32_t addedCount;
};

/* Forget the scores, the glosses, the user's words; all three at once. */
void wordGlossesRelease(WordList *list);
void userWordsRelease(WordList *list);
void wordDetailsRelease(WordList *list);

#endif
