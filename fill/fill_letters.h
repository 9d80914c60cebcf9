/* The letters of a grid: which Windows-1252 bytes are letters, how case is
 * folded, and the two bytes that stand for ch and c'h when those are cells
 * of their own. */
#ifndef KROAZER_FILL_LETTERS_H
#define KROAZER_FILL_LETTERS_H

#include <string>

/* When chByte and cPrimeHByte are not 0, a cell may hold ch or c'h as one
 * letter, written with that byte in the grid and in the words. */
struct FillLetters {
    unsigned char chByte;
    unsigned char cPrimeHByte;
};

/* 1 when the byte is a letter of a grid word (after folding), else 0. */
int fillIsLetter(const FillLetters *letters, unsigned char byte);
/* The lower-case form of a Windows-1252 letter; other bytes unchanged. */
unsigned char fillFoldCase(unsigned char byte);
/* The capital form of a lower-case Windows-1252 letter, when there is one. */
unsigned char fillUpperCase(unsigned char byte);
/* A grid letter as it is shown: its capital, or CH / C'H, in Windows-1252. */
std::string fillShowLetter(const FillLetters *letters, unsigned char byte);

#endif
