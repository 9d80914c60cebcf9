// SPDX-License-Identifier: GPL-3.0-or-later
/* What the program knows of each word beyond its letters, for the grid
 * filler and the terminal (not exported by the library): a score that says
 * how good a grid word it is, its French gloss, and the user's own words
 * with the scores the user gives them.
 *
 * The scores and the glosses are entries 1 and 2 of the word list's
 * archive (entry 0 is the list itself), each read the first time it is
 * asked for, so that a search that needs neither pays nothing for them.
 * Every call takes the list the words belong to. */
#ifndef VEZED_WORD_SCORES_H
#define VEZED_WORD_SCORES_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "candidates.h"
#include "word_list.h"

/* Scores: the higher, the better a Breton reader knows the word (the rule
 * is in data/README.md). */
enum WordScoreValue {
    wordScoreBanned = 0,    /* a word the user's list bans */
    wordScoreSign = 1,      /* abbreviation, Roman numeral, no vowel, all capitals */
    wordScoreName = 2,      /* a capitalised name */
    wordScoreSpelling = 3,  /* only in the spelling dictionary */
    wordScoreOneList = 4,   /* one word list besides it (OCR, aspell) */
    wordScoreOneText = 5,   /* running text, once or from one source */
    wordScoreTwo = 6,       /* two sources */
    wordScoreKnown = 7,     /* a dictionary headword, or three sources */
    wordScoreFrequent = 8,  /* written 10 times or more */
    wordScoreCommon = 9,    /* written 50 times or more */
    wordScoreDefault = wordScoreSpelling, /* every word's when the scores cannot be read */
    wordScoreUserDefault = wordScoreKnown, /* a user's word given without a score */
    wordScoreMax = 9        /* the highest score */
};

/* The archive entries that hold them. */
enum { wordScoresEntry = 1, wordGlossesEntry = 2 };

/* Warnings and the user's bad lines are told on the list's messages
 * stream (WordListOptions), one line each. */

/* ---- Scores (word_scores.cpp) ---- */

/* Reads the scores of the store's words, once (later calls do nothing
 * until the list is loaded again). 0 when they were read;
 * wordListUnreadable when they are missing or damaged: every word then has
 * wordScoreDefault, and one warning line says so. */
int32_t wordScoresLoad(WordList *list);

/* The score of the word of store line `line` (the user's score when the
 * user's words name it), or, for line >= the store's count, of the user's
 * added word number line - count. Reads the scores on first use. */
int32_t wordScore(WordList *list, uint32_t line);

/* ---- French glosses (word_glosses.cpp) ---- */

/* Reads the glosses, once. 0 when read; wordListUnreadable when missing or
 * damaged: no word then has a gloss, and one warning line says so. */
int32_t wordGlossesLoad(WordList *list);

/* The French gloss of the word of store line `line`, its senses parted by
 * "; " (Windows-1252, NUL-terminated), or null when it has none. Reads the
 * glosses on first use. */
const char *wordGloss(WordList *list, uint32_t line);

/* Called with every line whose gloss holds the text; non-zero stops. */
typedef int32_t (*GlossFound)(uint32_t line, const char *gloss, void *context);

/* Reports, in list order, the lines whose gloss holds text (Windows-1252)
 * as whole words, both folded by wordGlossFold: "chat" finds "chat; felin"
 * but not "achat" or "chaton". Returns the number reported. */
int32_t wordGlossesHolding(WordList *list, const char *text, GlossFound found, void *context);

/* Folds Windows-1252 text for comparing meanings: small letters without
 * accents (é -> e, Ç -> c, œ -> oe), the typed apostrophe ’ as '. Writes at
 * most size bytes with the terminator; returns the folded length. */
size_t wordGlossFold(const char *text, char *folded, size_t size);

/* ---- The user's own words (user_words.cpp) ---- */

/* Reads a file of the user's words: UTF-8, one word a line, optionally
 * followed by a tab and a score from 0 to wordScoreMax (0 bans the word);
 * empty lines and lines that begin with '#' are passed over. Every other
 * line that cannot be taken is told on one line, "kroazer: FILE:N: why;
 * line skipped", and skipped. A word named again takes its last score.
 * Words already in the store get the user's score; the others are added.
 * Several files add up. Returns the number of lines taken, or -1 (told on
 * one line) when the file cannot be read. */
int32_t userWordsLoad(WordList *list, const char *path);

/* The path of the user's default words file: $XDG_CONFIG_HOME/kroazer/
 * words.txt, $XDG_CONFIG_HOME being ~/.config when unset or not absolute
 * (on Windows %APPDATA%\kroazer\words.txt). 0, or 1 with path empty when
 * there is no home to take it from or it does not fit. */
int32_t userWordsDefaultPath(char *path, size_t size);

/* The score the user gave the word of store line `line`, or -1 when the
 * user's words do not name it. */
int32_t userWordScore(const WordList *list, uint32_t line);

/* Number of the user's words that the store does not hold, and the word of
 * number `index` among them (Windows-1252, NUL-terminated). Its line, for
 * wordScore and CandidateFound, is the store's count + index. */
uint32_t userWordsAdded(const WordList *list);
const char *userWordAdded(const WordList *list, uint32_t index);

/* Tests every added word (banned ones passed over) against the whole
 * pattern, as searchCandidates does, and reports the fitting ones with their
 * lines. Returns the number reported, or -1 when the pattern is refused. */
int32_t searchUserWords(const WordList *list, const char *pattern, CandidateFound found, void *context);

/* The same with a pattern already compiled, anchored at both ends. */
int32_t searchUserWordsCompiled(const WordList *list, struct CompiledPattern *compiled, CandidateFound found,
                                void *context);

#endif
