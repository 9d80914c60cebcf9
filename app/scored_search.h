// SPDX-License-Identifier: GPL-3.0-or-later
// Searches that weigh the words: their scores (--min-score, --by-score),
// their French glosses (--gloss, --meaning) and the user's own words
// (--words, and the words file in the user's configuration folder).
#ifndef KROAZER_SCORED_SEARCH_H
#define KROAZER_SCORED_SEARCH_H

#include "pattern.h"
#include "terminal_options.h"
#include "word_list.h"

#include <cstdint>
#include <string>

// Reads the user's words: the words file of the configuration folder when
// there is one, then each --words file. False when a --words file cannot be
// read (told on one line); bad lines are told and skipped.
bool loadUserWords(WordList *list, const TerminalOptions &options);

// True when the searches must go through searchScoredWords: an option asks
// for scores or glosses, or the user has words of their own.
bool scoredSearchWanted(const TerminalOptions &options);

// Searches the compiled pattern among the store's words and the user's
// added ones, keeps those the options let through, and shows them: one a
// line with --list (the gloss after a tab with --gloss), else ten to a line
// as the result box lays them out. More than 200 without --all are counted,
// not shown. Returns how many words were kept. shown turns a Windows-1252
// text into the terminal's.
int32_t searchScoredWords(WordList *list, CompiledPattern *compiled, const TerminalOptions &options,
                          std::string (*shown)(const char *text));

#endif
