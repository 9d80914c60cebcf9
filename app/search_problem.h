// SPDX-License-Identifier: GPL-3.0-or-later
// Why a search could not be made or shown, told on the terminal: the one
// place where the library's problem codes become lines.
#ifndef KROAZER_SEARCH_PROBLEM_H
#define KROAZER_SEARCH_PROBLEM_H

#include "search_pattern.h"
#include "word_list.h"

// Writes the problem's line to standard error, after what standard output
// holds so far. typed is the pattern as the user typed it (UTF-8); list is
// the one searched (null when it could not be opened).
void tellSearchProblem(const WordList *list, const SearchProblem &problem, const char *typed);

#endif
