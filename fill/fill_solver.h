// SPDX-License-Identifier: GPL-3.0-or-later
/* The grid filler: a constraint solver over the slots of a grid. Each slot
 * keeps the words it can still take; each cell keeps the letters it can
 * still hold, the same for the slots across and down through it. It fills
 * first the slot with the fewest words (for the dead ends it has met), keeps
 * every slot's words and every cell's letters consistent after each choice,
 * on a dead end jumps back to the last slot that caused it, and starts
 * again now and then, keeping what it learnt of where the grid is hard. */
#ifndef KROAZER_FILL_SOLVER_H
#define KROAZER_FILL_SOLVER_H

#include "fill_grid.h"
#include "fill_progress.h"
#include "fill_words.h"

#include <atomic>
#include <chrono>
#include <signal.h>
#include <stdint.h>
#include <vector>

enum {
    fillSolved = 0,
    fillNoFill = 1,  /* proved: no fill exists */
    fillStopped = 2, /* out of time, or interrupted */
};

/* What a running search shows the thread that watches it. backtracks adds
 * up over every search run with the same state. */
struct FillJobState {
    std::atomic<int> filled{0}, bestFilled{0};
    std::atomic<long> backtracks{0};
};

struct FillLimits {
    double seconds;                          /* give up this long after startedAt (0: never) */
    std::chrono::steady_clock::time_point startedAt; /* the whole run's start (default: now) */
    uint64_t seed;                           /* breaks ties among equal choices */
    volatile sig_atomic_t *interrupted;      /* polled: non-zero stops the search */
    double progressAfter;                    /* first progress report after this long */
    FillProgressCall progress;               /* about once a second */
    void *progressContext;
    FillJobState *state;                     /* kept up to date when not null */
    /* Value order: a word's rank is what it leaves its crossings (in
     * quarter bits) plus scoreWeight quarter bits per point of its score. */
    int scoreWeight;
    long maxChoices;                         /* stop after this many choices (0: no limit) */
    /* 1: the next slot is the one with the fewest words for the dead ends
     * it has met (best to find a fill in a hard grid); 0: the one with the
     * fewest words (best within a small count of choices). */
    int weighDeadEnds;
    /* Stop once the choices made pass this number, which other searches of
     * the same grid lower as they finish (null: no such bound). */
    std::atomic<long> *cutoff;
    /* When >= 0, only fills whose value (fillValue) is more than this count. */
    long mustBeat;
    /* When not null, per slot a word it keeps (its only candidate), or -1
     * for a slot whose candidates are searched. */
    const std::vector<int32_t> *keep;
    /* When not null, the candidates as bit sets (fillCandidateSets), which
     * many searches of one grid copy rather than build again. */
    const std::vector<std::vector<uint64_t>> *candidateSets;
};

struct FillResult {
    int status;                 /* fillSolved, fillNoFill or fillStopped */
    std::vector<int32_t> words; /* per slot, its word's number, or -1: the fill, or the best partial fill */
    long backtracks;            /* this search's own */
    long choices;
    double seconds;
    int hardestSlot;    /* the slot that met the most dead ends, or -1 */
    long hardestDeadEnds;
    std::vector<long> deadEnds; /* per slot, the dead ends it met */
    int emptySlot;      /* with fillNoFill: a slot that no word fits even alone, or -1 */
    long scoreSum;      /* with fillSolved: the words' scores added up */
    long value;         /* with fillSolved: its value (fillValue) */
};

/* What a word of each score is worth to a fill. Every step counts, and
 * most those at the bottom of the scale: a word that Breton text attests (4
 * and up) in place of one that only the spelling dictionary knows (3) gains
 * the most, then one in running text or two sources (5) in place of one
 * from a word list alone, then the better-known words, a little each. A
 * step into the attested words is worth more than every step above it
 * together, so that no better fill trades an attested word for a
 * better-known one elsewhere (on the 21x21 bench grid such trades kept up
 * to a third of the words unattested). A grid is judged by its worst
 * words. */
inline long fillWordValue(int score)
{
    static const long value[] = {0, 10, 20, 30, 80, 110, 113, 115, 117, 118};
    return value[score < 0 ? 0 : score > 9 ? 9 : score];
}

/* The scores of a fill's words added up, and their values added up. */
long fillScoreSum(const FillGrid *grid, const FillWords *words, const std::vector<int32_t> *fill);
long fillValue(const FillGrid *grid, const FillWords *words, const std::vector<int32_t> *fill);

/* Each slot's candidates as a bit set over the words of its length. */
void fillCandidateSets(const FillGrid *grid, const FillWords *words,
                       const std::vector<std::vector<int32_t>> *candidates, std::vector<std::vector<uint64_t>> *sets);

/* Fills the grid from candidates[slot] (the words that fit each slot's
 * fixed letters, by number in words->codes of its length). Always returns
 * 0; the outcome is in result->status. */
int fillSolve(const FillGrid *grid, const FillWords *words, const std::vector<std::vector<int32_t>> *candidates,
              const FillLimits *limits, FillResult *result);

// Spreads the bits of x over the whole result (a 64-bit finaliser): the
// ties and the seeds of the filler's searches are drawn from it.
inline uint64_t fillMix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

#endif
