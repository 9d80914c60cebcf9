#include "apostrophe.h"

void readTypedApostrophes(char *text)
{
    for (; *text; text++) {
        if (*text == '\x92')
            *text = '\'';
    }
}
