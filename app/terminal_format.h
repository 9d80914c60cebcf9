// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers shared by the terminal mode's lines.
#ifndef KROAZER_TERMINAL_FORMAT_H
#define KROAZER_TERMINAL_FORMAT_H

#include "formatted.h"

#include <cstddef>
#include <string>
#include <vector>

// Characters, not bytes, of a UTF-8 text: the width that it takes on a
// terminal (a name may hold ù).
size_t characterCount(const std::string &text);

// The text's words (parted by spaces or line ends) laid out in lines of at
// most `width` characters; a word longer than that has a line of its own.
std::vector<std::string> wrappedLines(const std::string &text, size_t width);

#endif
