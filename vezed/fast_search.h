// SPDX-License-Identifier: GPL-3.0-or-later
/* The search over the word store with a compiled pattern: the words that
 * cannot fit are passed over with the help of the index, and patternMatch
 * judges every word that is reported. */
#ifndef VEZED_FAST_SEARCH_H
#define VEZED_FAST_SEARCH_H

#include "pattern.h"
#include "candidates.h"

#include <stdint.h>

/* The working state of a search: the pattern's automaton, the word
 * automaton, the shape tables and a matcher. A search uses it from its start
 * to its end, so two searches in progress at once (one started from the
 * other's callback, or on another thread) each need their own. */
struct SearchScratch;
SearchScratch *searchScratchCreate(void);
void searchScratchDestroy(SearchScratch *scratch);

/* Reports every word of the store that the compiled pattern matches, as
 * patternMatch judges it, in list order, until found asks to stop. Returns
 * the number of words reported. With a null scratch every line is tested
 * and judged on the engine's default matcher. */
int32_t searchCompiledWith(SearchScratch *scratch, CompiledPattern *compiled, CandidateFound found, void *context);

/* The same, by testing every line in turn: the reference the fast search is
 * checked against. */
int32_t searchCompiledPlainWith(SearchScratch *scratch, CompiledPattern *compiled, CandidateFound found,
                                void *context);

/* The two on the default handle's scratch (searchDefaultScratch). */
int32_t searchCompiled(CompiledPattern *compiled, CandidateFound found, void *context);
int32_t searchCompiledPlain(CompiledPattern *compiled, CandidateFound found, void *context);

/* The scratch of the library's default handle, made at its first use; null
 * when it cannot be had. */
SearchScratch *searchDefaultScratch(void);

/* Non-zero: searchCompiled takes the plain way too, so that the tests can
 * compare whole searches, boxes included. */
extern int searchPlainOnly;

/* How the last searchCompiled went, for the tests and the benchmarks. */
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
extern SearchWork searchLastWork;

#endif
