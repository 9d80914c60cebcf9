// SPDX-License-Identifier: GPL-3.0-or-later
// Letters of the grid in Windows-1252: a-z, the accented letters (ñ, ù, ê...)
// and the ch / c'h bytes when that option is on. Case is folded everywhere:
// grids are written in capitals, the word list mostly in small letters.
#include "fill_letters.h"

#include "breton_letters.h"
#include "letter_case.h"
#include "word_list.h"

#include <cstdio>
#include <cstring>

unsigned char fillFoldCase(unsigned char byte)
{
    return letterSmall(byte);
}

unsigned char fillUpperCase(unsigned char byte)
{
    return letterCapital(byte);
}

unsigned char fillFoldLetter(const FillLetters *letters, unsigned char byte)
{
    for (int k = 0; letters && letters->chByte && k < 3; k++) {
        if (byte == letters->chVariants[k])
            return letters->chByte;
        if (byte == letters->cPrimeHVariants[k])
            return letters->cPrimeHByte;
    }
    return fillFoldCase(byte);
}

int fillIsLetter(const FillLetters *letters, unsigned char byte)
{
    if (letters && byte != 0 && (byte == letters->chByte || byte == letters->cPrimeHByte))
        return 1;
    if (letters && fillFoldLetter(letters, byte) != fillFoldCase(byte))
        return 1;
    return letterIsLetter(byte);
}

std::string fillShowLetter(const FillLetters *letters, unsigned char byte)
{
    if (letters && byte != 0 && byte == letters->chByte)
        return bretonLetterSpelling(bretonCh, 2);
    if (letters && byte != 0 && byte == letters->cPrimeHByte)
        return bretonLetterSpelling(bretonCPrimeH, 2);
    return std::string(1, (char)fillUpperCase(byte));
}

// ch and c'h as one cell each: the word list's lines are rewritten with one
// byte for each spelling of them, and the grid uses the same bytes.
int fillJoinLetters(WordList *list, FillLetters *letters)
{
    if (!bretonLettersOn() && bretonLettersStart(wordListLineRewriter, list) != 0)
        return 1;
    for (int k = 0; k < bretonSpellings; k++) {
        letters->chVariants[k] = bretonLetterByte(bretonCh, k);
        letters->cPrimeHVariants[k] = bretonLetterByte(bretonCPrimeH, k);
    }
    letters->chByte = letters->chVariants[0];
    letters->cPrimeHByte = letters->cPrimeHVariants[0];
    return 0;
}
