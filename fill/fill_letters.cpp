// SPDX-License-Identifier: GPL-3.0-or-later
// Letters of the grid in Windows-1252: a-z, the accented letters (ñ, ù, ê...)
// and the ch / c'h bytes when that option is on. Case is folded everywhere:
// grids are written in capitals, the word list mostly in small letters.
#include "fill_letters.h"

#include "letter_case.h"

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
    unsigned char folded = fillFoldCase(byte);
    if (folded >= 'a' && folded <= 'z')
        return 1;
    if (folded >= 0xDF && folded != 0xF7) // ß and the accented small letters
        return 1;
    return folded == 0x9A || folded == 0x9C || folded == 0x9E;
}

std::string fillShowLetter(const FillLetters *letters, unsigned char byte)
{
    if (letters && byte != 0 && byte == letters->chByte)
        return "CH";
    if (letters && byte != 0 && byte == letters->cPrimeHByte)
        return "C'H";
    return std::string(1, (char)fillUpperCase(byte));
}
