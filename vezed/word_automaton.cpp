// SPDX-License-Identifier: GPL-3.0-or-later
// The lazily built word automaton: subsets of pattern states, made on first
// use, with bytes that every pattern state treats alike sharing one column.
#include "word_automaton.h"

#include <stdlib.h>
#include <string.h>

namespace {

enum {
    firstCapacity = 64,
    tableEntryLimit = 1 << 20 /* 4 MiB of transitions at most */
};

uint32_t setHash(const StateSet *set, uint8_t flags)
{
    uint64_t h = flags * 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < stateSetWords; i++)
        h = (h ^ set->bits[i]) * 0xFF51AFD7ED558CCDull;
    return (uint32_t)(h >> 32);
}

// Bytes that belong to the same pattern states get the same class.
void makeByteClasses(WordAutomaton *a)
{
    const PatternAutomaton *p = a->pattern;
    memset(a->byteClass, 0, sizeof a->byteClass);
    a->classCount = 1;
    int16_t renamed[2][256];
    for (int s = 0; s < p->stateCount; s++) {
        memset(renamed, 0xFF, sizeof renamed);
        int classes = 0;
        for (int byte = 0; byte < 256; byte++) {
            int member = stateSetHas(&p->states[s].bytes, byte);
            int16_t *slot = &renamed[member][a->byteClass[byte]];
            if (*slot < 0)
                *slot = (int16_t)classes++;
            a->byteClass[byte] = (unsigned char)*slot;
        }
        a->classCount = classes;
    }
}

// Puts state into the hash, whose size is a power of two above the states.
void hashState(WordAutomaton *a, int32_t state)
{
    uint32_t mask = (uint32_t)a->hashSize - 1;
    uint32_t slot = setHash(&a->sets[state], a->flags[state]) & mask;
    while (a->hashSlots[slot])
        slot = (slot + 1) & mask;
    a->hashSlots[slot] = state + 1;
}

// Room for twice the states (the first time, for firstCapacity), up to
// maxStates. The hash grows with the states, at most half full, so that a
// search that makes few states (most do) pays little to start and reset.
int grow(WordAutomaton *a)
{
    int32_t capacity = a->capacity ? a->capacity * 2 : firstCapacity;
    if (capacity > a->maxStates)
        capacity = a->maxStates;
    StateSet *sets = (StateSet *)realloc(a->sets, (size_t)capacity * sizeof *sets);
    if (!sets)
        return 1;
    a->sets = sets;
    uint8_t *flags = (uint8_t *)realloc(a->flags, (size_t)capacity);
    if (!flags)
        return 1;
    a->flags = flags;
    int32_t *table = (int32_t *)realloc(a->table, (size_t)capacity * (size_t)a->classCount * sizeof *table);
    if (!table)
        return 1;
    a->table = table;
    int32_t hashSize = 1;
    while (hashSize < 2 * capacity)
        hashSize *= 2;
    if (hashSize != a->hashSize) {
        int32_t *slots = (int32_t *)calloc((size_t)hashSize, sizeof *slots);
        if (!slots)
            return 1;
        free(a->hashSlots);
        a->hashSlots = slots;
        a->hashSize = hashSize;
        for (int32_t state = 0; state < a->stateCount; state++)
            hashState(a, state);
    }
    a->capacity = capacity;
    return 0;
}

// The state for set and flags, made when new. -1 when the table is full.
int32_t findOrAdd(WordAutomaton *a, const StateSet *set, uint8_t flags)
{
    uint32_t mask = (uint32_t)a->hashSize - 1;
    uint32_t slot = setHash(set, flags) & mask;
    while (a->hashSlots[slot]) {
        int32_t state = a->hashSlots[slot] - 1;
        if (a->flags[state] == flags && stateSetEqual(&a->sets[state], set))
            return state;
        slot = (slot + 1) & mask;
    }
    bool grown = false;
    if (a->stateCount == a->capacity) {
        if (a->capacity == a->maxStates || grow(a))
            return -1;
        grown = true;
    }
    int32_t state = a->stateCount++;
    a->sets[state] = *set;
    a->flags[state] = flags;
    for (int32_t c = 0; c < a->classCount; c++)
        a->table[state * a->classCount + c] = -1;
    if (grown)
        hashState(a, state); // the slot found was in the hash before it grew
    else
        a->hashSlots[slot] = state + 1;
    return state;
}

uint8_t flagsOf(const WordAutomaton *a, const StateSet *set, int acceptsHere)
{
    uint8_t flags = acceptsHere ? wordStateAcceptsHere : 0;
    if (stateSetHas(set, a->pattern->after))
        flags |= wordStateWins | wordStateAcceptsHere;
    if (stateSetEmpty(set))
        flags |= wordStateDead;
    return flags;
}

void reset(WordAutomaton *a)
{
    a->stateCount = 0;
    memset(a->hashSlots, 0, (size_t)a->hashSize * sizeof *a->hashSlots);
    const PatternAutomaton *p = a->pattern;
    findOrAdd(a, &p->start, flagsOf(a, &p->start, p->acceptsEmpty));
}

} // namespace

int32_t wordAutomatonInit(WordAutomaton *a, const PatternAutomaton *pattern)
{
    memset(a, 0, sizeof *a);
    a->pattern = pattern;
    makeByteClasses(a);
    a->maxStates = tableEntryLimit / a->classCount;
    if (a->maxStates > 8192)
        a->maxStates = 8192;
    if (grow(a)) {
        wordAutomatonRelease(a);
        return 1;
    }
    reset(a);
    return 0;
}

void wordAutomatonRelease(WordAutomaton *a)
{
    free(a->sets);
    free(a->flags);
    free(a->table);
    free(a->hashSlots);
    a->sets = nullptr;
    a->flags = nullptr;
    a->table = nullptr;
    a->hashSlots = nullptr;
    a->capacity = a->stateCount = a->hashSize = 0;
}

int32_t wordAutomatonMake(WordAutomaton *a, int32_t state, unsigned char byte)
{
    const PatternAutomaton *p = a->pattern;
    StateSet next;
    stateSetClear(&next);
    int acceptsHere = 0;
    const StateSet *from = &a->sets[state];
    for (int word = 0; word < stateSetWords; word++) {
        for (uint64_t bits = from->bits[word]; bits; bits &= bits - 1) {
            const AutomatonState *s = &p->states[word * 64 + __builtin_ctzll(bits)];
            if (!stateSetHas(&s->bytes, byte))
                continue;
            stateSetUnite(&next, &s->next);
            acceptsHere |= s->acceptsAtEnd;
        }
    }
    int32_t made = findOrAdd(a, &next, flagsOf(a, &next, acceptsHere));
    if (made < 0) {
        a->flushes++;
        reset(a);
        return wordAutomatonFull;
    }
    a->table[state * a->classCount + a->byteClass[byte]] = made;
    return made;
}

int wordAutomatonAccepts(WordAutomaton *a, const unsigned char *word, size_t length)
{
    for (;;) {
        int32_t state = wordAutomatonStart;
        size_t at = 0;
        for (; at < length; at++) {
            if (a->flags[state] & (wordStateWins | wordStateDead))
                break;
            state = wordAutomatonStep(a, state, word[at]);
            if (state == wordAutomatonFull)
                break;
        }
        if (state == wordAutomatonFull)
            continue;
        if (a->flags[state] & wordStateWins)
            return 1;
        return at == length && (a->flags[state] & wordStateAcceptsHere) ? 1 : 0;
    }
}
