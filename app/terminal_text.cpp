// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal_text.h"

#include "breton_letters.h"
#include "codepage.h"

// The letters are respelled first; the conversion to UTF-8 then takes that result.
std::string terminalText(const char *text)
{
    return utf8LinesOf(bretonLettersShown(text));
}
