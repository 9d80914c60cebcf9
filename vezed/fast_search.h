// SPDX-License-Identifier: GPL-3.0-or-later
/* The search over the word store with a compiled pattern: the words that
 * cannot fit are passed over with the help of the index, and patternMatch
 * judges every word that is reported. */
#ifndef VEZED_FAST_SEARCH_H
#define VEZED_FAST_SEARCH_H

#include "candidates.h"

#include <stdint.h>

struct CompiledPattern;

/* Reports every word of the store that the compiled pattern matches, as
 * patternMatch judges it, in list order, until found asks to stop. Returns
 * the number of words reported. */
int32_t searchCompiled(CompiledPattern *compiled, CandidateFound found, void *context);

/* The same, by testing every line in turn: the reference the fast search is
 * checked against. */
int32_t searchCompiledPlain(CompiledPattern *compiled, CandidateFound found, void *context);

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
