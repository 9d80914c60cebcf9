// SPDX-License-Identifier: GPL-3.0-or-later
/* The letters of a grid: which Windows-1252 bytes are letters, how case is
 * folded, and the two bytes that stand for ch and c'h when those are cells
 * of their own. */
#ifndef KROAZER_FILL_LETTERS_H
#define KROAZER_FILL_LETTERS_H

#include <string>

#include "word_list.h"

/* When chByte and cPrimeHByte are not 0, a cell may hold ch or c'h as one
 * letter, written with that byte in the grid and in the words. The word
 * list writes each in three spellings (ch, Ch, CH), each with a byte of its
 * own: the variants fold to chByte and cPrimeHByte as capitals fold to small
 * letters. */
struct FillLetters {
    unsigned char chByte;
    unsigned char cPrimeHByte;
    unsigned char chVariants[3];
    unsigned char cPrimeHVariants[3];
};

/* Makes ch and c'h letters of their own: the Breton letters mode of the
 * word list is started (its lines are rewritten with one byte for each
 * spelling of them) and its bytes are taken. 0 on success, 1 when the list
 * cannot be rewritten. */
int fillJoinLetters(WordList *list, FillLetters *letters);

/* 1 when the byte is a letter of a grid word (after folding), else 0. */
int fillIsLetter(const FillLetters *letters, unsigned char byte);
/* The lower-case form of a Windows-1252 letter; other bytes unchanged. */
unsigned char fillFoldCase(unsigned char byte);
/* The same, with the ch and c'h variants folded too. */
unsigned char fillFoldLetter(const FillLetters *letters, unsigned char byte);
/* The capital form of a lower-case Windows-1252 letter, when there is one. */
unsigned char fillUpperCase(unsigned char byte);
/* A grid letter as it is shown: its capital, or CH / C'H, in Windows-1252. */
std::string fillShowLetter(const FillLetters *letters, unsigned char byte);

#endif
