// SPDX-License-Identifier: GPL-3.0-or-later
#include "apostrophe.h"

int isApostrophe(unsigned char byte)
{
    return byte == '\'' || byte == typedApostrophe;
}

void readTypedApostrophes(char *text)
{
    // Where plain char is signed, byte 0x92 reads as -110 and would never match without the cast.
    for (; *text; text++) {
        if (static_cast<unsigned char>(*text) == typedApostrophe)
            *text = '\'';
    }
}
