// SPDX-License-Identifier: GPL-3.0-or-later
#include "formatted.h"

#include <cstdio>

std::string formattedList(const char *format, va_list arguments)
{
    char text[1024];
    // This call uses up the argument list: a caller that needs the arguments again must make a
    // va_copy beforehand.
    std::vsnprintf(text, sizeof text, format, arguments);
    return text;
}

std::string formatted(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = formattedList(format, arguments);
    va_end(arguments);
    return text;
}
