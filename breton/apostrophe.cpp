// SPDX-License-Identifier: GPL-3.0-or-later
#include "apostrophe.h"

void readTypedApostrophes(char *text)
{
    for (; *text; text++) {
        if (*text == '\x92')
            *text = '\'';
    }
}
