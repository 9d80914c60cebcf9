// SPDX-License-Identifier: GPL-3.0-or-later
/* A search of the loaded word list that hands its answer back as data: the
 * words, their count, and why it could not be made or shown as codes. The
 * caller decides how to show them. */
#ifndef VEZED_SEARCH_WORDS_H
#define VEZED_SEARCH_WORDS_H

#include <stdint.h>

#include <string>

#include "search_pattern.h"
#include "word_list.h"

struct SearchRequest {
    unsigned options = 0; /* SearchPatternOption */
    int32_t limit = 0;    /* stop when more than this many fit; 0 for no limit */
    bool keepWords = true; /* false: only count them */
};

struct SearchAnswer {
    SearchProblem problem = {searchProblemNone, patternErrorNone, 0};
    /* Words that fit, in list order; with a limit, at most limit + 1, and
     * more than limit means searchProblemTooMany. */
    int32_t count = 0;
    /* Windows-1252, each word followed by '\n'; at most limit of them. */
    std::string words;
};

/* Compiles the pattern (searchCompilePattern) and searches the loaded list
 * for it. A list that could not be read is searchProblemUnreadList. */
SearchAnswer searchWords(WordList *list, const char *pattern, const SearchRequest &request);

/* The same with a pattern compiled already; request.options is not used. */
SearchAnswer searchWordsCompiled(WordList *list, CompiledPattern *compiled, const SearchRequest &request);

/* The path of the word list that could not be read, to name it: its
 * archive's, or WORD_LIST_FILE_NAME when it has none (or there is no
 * list). */
const char *searchUnreadListPath(const WordList *list);

#endif
