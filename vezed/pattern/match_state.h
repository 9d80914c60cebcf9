// SPDX-License-Identifier: GPL-3.0-or-later
/* The record of one matcher: its settings, the working state of a call and
 * its table of known failures. Each matcher is used by one caller at a
 * time; two matchers never share anything. */
#ifndef VEZED_PATTERN_MATCH_STATE_H
#define VEZED_PATTERN_MATCH_STATE_H

#include "match_memo.h"
#include "pattern.h"

#include <stdint.h>

/* A record that is all zero is a ready matcher with the default settings. */
struct PatternMatcher {
    /* Settings, kept from call to call. settingsMade is 0 until the first
     * call or patternMatcherRememberAfter sets them. */
    int settingsMade;
    long memoAfterVisits;
    /* The last pattern one of whose calls needed the failure table. */
    const CompiledPattern *tablePattern;

    /* Working state, set up afresh by each call. */
    const char *subjectStart;
    const char *subjectPos;
    const char **currentStarts;
    const char **currentEnds;
    const unsigned char *currentProgram;
    const CompiledPattern *currentPattern;
    long memoAfter;
    int memoActive;

    /* What the last call did: its work, its recursion, its error. */
    long work;
    int depth;
    int deepest;
    int32_t error;

    MatchMemo memo;
};

#endif
