// SPDX-License-Identifier: GPL-3.0-or-later
/* A deterministic automaton over whole words, built lazily from a pattern's
 * automaton (pattern_analysis.h): each of its states is the set of pattern
 * states a prefix of a word can be in, so one table look-up per byte tells
 * whether a word can match. States are made as words need them; when the
 * table is full it is emptied and filled again. */
#ifndef VEZED_WORD_AUTOMATON_H
#define VEZED_WORD_AUTOMATON_H

#include "pattern_analysis.h"

#include <stddef.h>
#include <stdint.h>

enum {
    wordAutomatonFull = -2, /* step(): the table was emptied, start the word again */
    wordAutomatonStart = 0  /* the state before the first byte */
};

/* What a state says about the word so far. */
enum WordStateFlag {
    wordStateAcceptsHere = 1, /* the word matches if it ends here */
    wordStateWins = 2,        /* the word matches whatever follows */
    wordStateDead = 4         /* the word cannot match whatever follows */
};

struct WordAutomaton {
    const PatternAutomaton *pattern;
    unsigned char byteClass[256];
    int32_t classCount;
    int32_t stateCount;
    int32_t capacity;     /* states the arrays hold now */
    int32_t maxStates;    /* states allowed before the table is emptied */
    StateSet *sets;
    uint8_t *flags;
    int32_t *table;       /* [state * classCount + class], -1 = not made yet */
    int32_t *hashSlots;   /* state + 1 per slot, 0 = free */
    int32_t hashSize;
    int32_t flushes;      /* times the table was emptied */
};

/* 0 when ready; 1 when there was no memory (nothing to release then). */
int32_t wordAutomatonInit(WordAutomaton *automaton, const PatternAutomaton *pattern);
void wordAutomatonRelease(WordAutomaton *automaton);

/* The state after byte from state; wordAutomatonFull when the table had to
 * be emptied to make it (every earlier state number is then void). */
int32_t wordAutomatonMake(WordAutomaton *automaton, int32_t state, unsigned char byte);

inline int32_t wordAutomatonStep(WordAutomaton *automaton, int32_t state, unsigned char byte)
{
    int32_t next = automaton->table[state * automaton->classCount + automaton->byteClass[byte]];
    return next >= 0 ? next : wordAutomatonMake(automaton, state, byte);
}

/* 1 when the whole word matches, 0 when not. */
int wordAutomatonAccepts(WordAutomaton *automaton, const unsigned char *word, size_t length);

#endif
