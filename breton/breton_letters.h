// SPDX-License-Identifier: GPL-3.0-or-later
// ch and c'h as the single letters of the Breton alphabet that they are, for
// the terminal's --lizherennoù: each is written as one byte that no word
// uses, in the loaded word list and in the patterns, so that the search
// counts it as one letter; what is shown spells the letters out again.
#ifndef KROAZER_BRETON_LETTERS_H
#define KROAZER_BRETON_LETTERS_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "translation.h"

// The two letters, and the spellings of each as the word list writes them:
// small ("ch", "c'h"), capital then small ("Ch", "C'h"), all capitals ("CH",
// "C'H").
enum { bretonCh = 0, bretonCPrimeH = 1 };
enum { bretonSpellings = 3 };
const char *bretonLetterSpelling(int letter, int spelling);
// The byte that stands for that spelling of the letter.
unsigned char bretonLetterByte(int letter, int spelling);

// The letter spelled at the start of text (length bytes), in any case and
// with either apostrophe, as a grid may write it: its spelling's length,
// with *letter set; 0 when neither letter is spelled there.
size_t bretonLetterSpelledAt(const unsigned char *text, size_t length, int *letter);

// A word list's rewrite of its lines (wordListLineRewriter), on the list
// given as its context: given a check of its whole text and the rewrite of
// one line, it rewrites them all unless the check refuses (non-zero).
// Handed in, so that these helpers need no word list of their own.
typedef int32_t (*BretonLineRewriter)(void *context, int (*refuses)(const unsigned char *text, size_t size),
                                      size_t (*rewrite)(const unsigned char *line, size_t length,
                                                        unsigned char *out));

// Has every line of the word list rewritten with the letters as their bytes
// through rewriteLines; from then on bretonLettersOn() is true. 0 on
// success; 1 when a word of the list holds one of the bytes that stand for
// the letters (nothing is changed then).
int32_t bretonLettersStart(BretonLineRewriter rewriteLines, void *context);

// Why bretonLettersStart() refused, to be told as the program's message
// (in English; translated where it is shown).
#define bretonLettersRefusedText N_("--lizherenno\xC3\xB9 needs a word list whose words hold no control character")

// bretonLettersOn() is false again. The list keeps its rewritten lines
// until it is loaded again or closed.
void bretonLettersStop(void);

bool bretonLettersOn(void);

// Rewrites a NUL-terminated Windows-1252 pattern in place: each c'h, then
// each ch, in any of their capitalisations, becomes its one byte. 0 on
// success; 1 when the pattern already holds one of those bytes, which would
// then stand for a letter the user did not write (the pattern is unchanged).
int32_t bretonLettersPattern(char *pattern);

// The bytes that stand for the letter of `byte` in each of its
// capitalisations (c'h, C'h, C'H; or ch, Ch, CH), written to same; returns
// their number, 0 when byte stands for neither letter.
size_t bretonLettersAllCases(unsigned char byte, unsigned char same[3]);

// Copies text into out (size bytes, NUL included, cut to fit when size is
// too small) with each letter's byte spelled out again. Returns the length
// of the whole spelled-out text, as snprintf does.
size_t bretonLettersSpell(const char *text, char *out, size_t size);

// The text to show: spelled out while bretonLettersOn(), else as it is.
std::string bretonLettersShown(const char *text);

#endif
