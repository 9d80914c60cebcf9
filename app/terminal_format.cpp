// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers shared by the terminal mode's lines (terminal_format.h).
#include "terminal_format.h"

#include <cstdarg>
#include <cstdio>

std::string formatted(const char *format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

size_t characterCount(const std::string &text)
{
    size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}
