// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers shared by the terminal mode's lines.
#ifndef KROAZER_TERMINAL_FORMAT_H
#define KROAZER_TERMINAL_FORMAT_H

#include <cstddef>
#include <string>

// printf's formatting into a string (cut at 1023 bytes: the terminal's
// lines are short).
__attribute__((format(printf, 1, 2))) std::string formatted(const char *format, ...);

// Characters, not bytes, of a UTF-8 text: the width that it takes on a
// terminal (a name may hold ù).
size_t characterCount(const std::string &text);

#endif
