// SPDX-License-Identifier: GPL-3.0-or-later
// printf's formatting into a string, for the messages in the user's
// language (whose format strings come translated).
#ifndef KROAZER_FORMATTED_H
#define KROAZER_FORMATTED_H

#include <cstdarg>
#include <string>

// The formatted text, cut at 1023 bytes: messages are one short line.
__attribute__((format(printf, 1, 2))) std::string formatted(const char *format, ...);
std::string formattedList(const char *format, va_list arguments);

#endif
