// SPDX-License-Identifier: GPL-3.0-or-later
/* The search over the word store with a compiled pattern: the words that
 * cannot fit are passed over with the help of the index, and patternMatch
 * judges every word that is reported. */
#ifndef VEZED_FAST_SEARCH_H
#define VEZED_FAST_SEARCH_H

#include "pattern.h"
#include "candidates.h"
#include "word_list.h"

#include <stdint.h>

/* The working state of a search: the pattern's automaton, the word
 * automaton, the shape tables and a matcher. A search uses it from its start
 * to its end, so two searches in progress at once (one started from the
 * other's callback, or on another thread) each need their own. */
struct SearchScratch;
SearchScratch *searchScratchCreate(void);
void searchScratchDestroy(SearchScratch *scratch);

/* Reports every word of the list that the compiled pattern matches, as
 * patternMatch judges it, in list order, until found asks to stop, using
 * the given scratch. Returns the number of words reported. With a null
 * scratch every line is tested and judged on the engine's default matcher.
 * searchCompiled (candidates.h) is this with the list's own scratch. */
int32_t searchCompiledWith(WordList *list, SearchScratch *scratch, CompiledPattern *compiled, CandidateFound found,
                           void *context);

/* The same, by testing every line in turn: the reference the fast search is
 * checked against. */
int32_t searchCompiledPlainWith(WordList *list, SearchScratch *scratch, CompiledPattern *compiled,
                                CandidateFound found, void *context);
int32_t searchCompiledPlain(WordList *list, CompiledPattern *compiled, CandidateFound found, void *context);

/* The list's scratch, made at its first use; null when it cannot be had. */
SearchScratch *searchListScratch(WordList *list);

/* How the last searchCompiled of a list went, for the tests and the
 * benchmarks (the list's lastWork). */
enum SearchWay {
    searchWayEveryLine = 0, /* no index or no analysis: every line tested */
    searchWayColumns = 1,   /* the lengths and columns that can fit */
    searchWayListOrder = 2  /* every line of a fitting length, in order */
};
struct SearchWork {
    int32_t way;
    uint32_t candidates;    /* words the word automaton looked at */
    uint32_t judged;        /* words given to patternMatch */
    int32_t automatonStates;
    int32_t automatonFlushes;
};

#endif
