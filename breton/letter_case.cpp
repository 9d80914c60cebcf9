// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252 puts most capitals 0x20 below their small letters; four of
// the 0x80 row are the exceptions.
#include "letter_case.h"

namespace {

struct CasePair {
    unsigned char capital, small;
};
const CasePair rowPairs[] = {{0x8A, 0x9A} /* Š */, {0x8C, 0x9C} /* Œ */, {0x8E, 0x9E} /* Ž */, {0x9F, 0xFF} /* Ÿ */};

} // namespace

unsigned char letterSmall(unsigned char byte)
{
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<unsigned char>(byte + 0x20);
    for (const CasePair &pair : rowPairs)
        if (byte == pair.capital)
            return pair.small;
    return byte;
}

unsigned char letterCapital(unsigned char byte)
{
    if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
        return static_cast<unsigned char>(byte - 0x20);
    for (const CasePair &pair : rowPairs)
        if (byte == pair.small)
            return pair.capital;
    return byte;
}

bool letterIsLetter(unsigned char byte)
{
    unsigned char small = letterSmall(byte);
    if (small >= 'a' && small <= 'z')
        return true;
    if (small >= 0xDF && small != 0xF7) // ß and the accented small letters
        return true;
    return small == 0x9A || small == 0x9C || small == 0x9E;
}
