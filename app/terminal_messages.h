// SPDX-License-Identifier: GPL-3.0-or-later
// The lines that the terminal mode writes on standard error: each one line,
// "kroazer: " and a text in the user's language. The window and the
// library's boxes keep their own Breton texts (result_layout.h).
#ifndef KROAZER_TERMINAL_MESSAGES_H
#define KROAZER_TERMINAL_MESSAGES_H

#include "search_pattern.h"

#include <cstdint>
#include <string>

// "kroazer: " and the text, its line ends turned into spaces, and a line end.
std::string messageLine(const std::string &text);

// Writes a line of the above on standard error, after what standard output
// holds so far.
void tellLine(const std::string &line);

// The line for a pattern (as typed, in UTF-8) that cannot be searched: too
// long, malformed, or holding a byte that stands for ch or c'h.
std::string refusedPatternLine(const SearchProblem &problem, const char *typed);

// The line for a search whose count words pass the limit without --all.
std::string tooManyWordsLine(int32_t count, const char *typed);

// The line for a search that found no word.
std::string noWordLine(const char *typed);

// The line for a word list that is missing or damaged, naming its path.
std::string unreadListLine(const char *path);

#endif
