// SPDX-License-Identifier: GPL-3.0-or-later
/* The grid filler: a constraint solver over the slots of a grid. Each slot
 * keeps the words it can still take; each cell keeps the letters it can
 * still hold, the same for the slots across and down through it. It fills
 * the slot with the fewest words first, keeps every slot's words and every
 * cell's letters consistent after each choice, and on a dead end jumps back
 * to the last slot that caused it. */
#ifndef KROAZER_FILL_SOLVER_H
#define KROAZER_FILL_SOLVER_H

#include "fill_grid.h"
#include "fill_words.h"

#include <signal.h>
#include <stdint.h>
#include <vector>

enum {
    fillSolved = 0,
    fillNoFill = 1,  /* proved: no fill exists */
    fillStopped = 2, /* out of time, or interrupted */
};

struct FillProgress {
    int filled, bestFilled, slotCount;
    long backtracks;
    double seconds;
};

struct FillLimits {
    double seconds;                          /* give up after this long (0: never) */
    uint64_t seed;                           /* breaks ties among equal choices */
    volatile sig_atomic_t *interrupted;      /* polled: non-zero stops the search */
    double progressAfter;                    /* first progress report after this long */
    void (*progress)(const FillProgress *progress, void *context); /* about once a second */
    void *progressContext;
};

struct FillResult {
    int status;                 /* fillSolved, fillNoFill or fillStopped */
    std::vector<int32_t> words; /* per slot, its word's number, or -1: the fill, or the best partial fill */
    long backtracks;
    long choices;
    double seconds;
    int hardestSlot;    /* the slot that met the most dead ends, or -1 */
    long hardestDeadEnds;
    int emptySlot;      /* with fillNoFill: a slot that no word fits even alone, or -1 */
};

/* Fills the grid from candidates[slot] (the words that fit each slot's
 * fixed letters, by number in words->codes of its length). Always returns
 * 0; the outcome is in result->status. */
int fillSolve(const FillGrid *grid, const FillWords *words, const std::vector<std::vector<int32_t>> *candidates,
              const FillLimits *limits, FillResult *result);

#endif
