// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers shared by the terminal mode's lines (terminal_format.h).
#include "terminal_format.h"

size_t characterCount(const std::string &text)
{
    size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}
