// SPDX-License-Identifier: GPL-3.0-or-later
/* What a compiled program says about the subjects it can match, read from
 * its node program without running it: the program seen as an automaton
 * whose states are the places where one byte is consumed.
 *
 * Whether patternMatch answers 1 depends only on whether some path through
 * the program, from some start position, consumes the bytes between them
 * (choices and repeats are tried exhaustively, the hints only skip attempts
 * that would fail). So the automaton accepts exactly the subjects the
 * program matches; the search uses it to pass over words that cannot fit
 * and still lets patternMatch judge every word it reports. */
#ifndef VEZED_PATTERN_ANALYSIS_H
#define VEZED_PATTERN_ANALYSIS_H

#include "pattern.h"

#include <stdint.h>

enum {
    stateSetWords = 4,                     /* 256 states at most */
    analysisMaxStates = stateSetWords * 64 /* consuming states + before + after */
};

/* A set of automaton states, or of bytes (256 bits). */
struct StateSet {
    uint64_t bits[stateSetWords];
};

inline void stateSetClear(StateSet *set)
{
    for (int i = 0; i < stateSetWords; i++)
        set->bits[i] = 0;
}
inline void stateSetAdd(StateSet *set, int index) { set->bits[index >> 6] |= (uint64_t)1 << (index & 63); }
inline int stateSetHas(const StateSet *set, int index) { return (int)(set->bits[index >> 6] >> (index & 63) & 1); }
inline void stateSetUnite(StateSet *into, const StateSet *other)
{
    for (int i = 0; i < stateSetWords; i++)
        into->bits[i] |= other->bits[i];
}
inline int stateSetMeets(const StateSet *a, const StateSet *b)
{
    for (int i = 0; i < stateSetWords; i++)
        if (a->bits[i] & b->bits[i])
            return 1;
    return 0;
}
inline int stateSetEmpty(const StateSet *set)
{
    for (int i = 0; i < stateSetWords; i++)
        if (set->bits[i])
            return 0;
    return 1;
}
inline int stateSetEqual(const StateSet *a, const StateSet *b)
{
    for (int i = 0; i < stateSetWords; i++)
        if (a->bits[i] != b->bits[i])
            return 0;
    return 1;
}

/* One consuming state: the bytes it takes, and where consuming one of them
 * leads. Reaching the program's end after it makes the rest of the subject
 * free (the after state is among next); reaching it only through '$'
 * counts when the byte was the subject's last (acceptsAtEnd). */
struct AutomatonState {
    StateSet bytes;
    StateSet next;
    uint8_t acceptsAtEnd;
};

/* The automaton of one program. State `before` stands for the bytes ahead of
 * a match that starts later on (absent, -1, when no match can start after
 * the first byte); state `after` for the bytes behind a complete match. */
struct PatternAutomaton {
    int32_t stateCount;
    int32_t before;
    int32_t after;
    StateSet start;        /* the states about to take the subject's first byte */
    uint8_t acceptsEmpty;  /* the empty subject matches */
    AutomatonState states[analysisMaxStates];
};

/* Builds the automaton of a compiled program. 0 on success; 1 when the
 * program has more consuming states than a set holds or is not one that the
 * compiler makes (the caller then tests every subject with patternMatch). */
int32_t patternAnalyse(const CompiledPattern *pattern, PatternAutomaton *automaton);

#endif
