// SPDX-License-Identifier: GPL-3.0-or-later
/* The word search: its limits, and the report it shows (result_layout.h). */
#ifndef VEZED_SEARCH_H
#define VEZED_SEARCH_H

#include <stdint.h>

#include "pattern.h"
#include "result_layout.h"
#include "search_pattern.h"
#include "word_list.h"
#include "word_list_format.h"

enum {
    /* Every one of 200 words of 62 bytes, each behind a separator of at most
     * three bytes, and the terminator. */
    searchResultTextSize = searchMaxMatches * (wordMaxLength + 3) + 1,
};

/* searchCompilePattern without options, a malformed pattern told through
 * the engine's error hook (patternLastError() then tells why). Null when the
 * pattern is longer than searchMaxPatternLength or does not compile. */
CompiledPattern *searchCompileAnchored(const char *pattern);

/* Shows the error box that says the word list could not be read, naming
 * the file searched for (list may be null). Always -1, the result of a search that could not
 * be made. */
int32_t searchReportUnreadList(const WordList *list);

/* Shows the error box that says why a pattern cannot be searched, from
 * searchCompilePattern's problem: it is too long, or else it did not
 * compile (the engine's message is shown). Always -1. */
int32_t searchReportRefused(const SearchProblem &problem);

/* The search and report of vezedGeriou with a pattern compiled by the
 * caller: the list box, or the too-many box. Returns the number of matches
 * (201 when there were too many), or -1 when the memory for the list could
 * not be had (its box shown). */
int32_t searchReport(WordList *list, CompiledPattern *compiled);

#endif
