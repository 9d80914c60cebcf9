// SPDX-License-Identifier: GPL-3.0-or-later
/* The whole search for a fill, on several threads: a first fill, then,
 * unless told to stop at it, better ones.
 *
 * First fill. It is looked for first among the common words (score
 * fillCommonScore or more) in every slot that some fit, each job within a
 * count of choices; when that fails, the slots that met the most dead ends
 * take every word and it is tried again, a few times within a total of
 * choices; then among all the candidates. Every job runs the solver on the same grid with a seed of its
 * own (job 0 with the given seed). The fill kept is the one found in the
 * fewest choices, ties to the lowest job; a job stops once it has made more
 * choices than the best fill found so far took. A job is only ever stopped
 * after it has passed the count of the fill that will be kept, so the fill
 * kept does not depend on which thread ran faster: the same seed and the
 * same number of jobs give the same fill.
 *
 * Better fills. In rounds, each job frees a neighbourhood of the grid (a
 * slot whose word scores below the best of its length, the lowest scores
 * first, with the slots crossing it and, in later passes, those crossing
 * these, and one crossing further unless that is more than half the grid,
 * nearly a new search), keeps the rest, and searches within a fixed number of choices for a fill worth
 * more (fillValue). The best gain of a round is taken (ties to the lowest
 * job). An attempt (a slot and a size) is made again only once a gain has
 * changed a slot of its neighbourhood. The rounds end when no attempt is
 * left to make, or after two attempts per slot of the grid (more in grids
 * of 128 slots or more). All these
 * limits count choices and attempts, not time, so the outcome is
 * repeatable too; only the time limit or Ctrl+C can cut it short, and they
 * keep the best fill so far. */
#ifndef KROAZER_FILL_JOBS_H
#define KROAZER_FILL_JOBS_H

#include "fill_settings.h"
#include "fill_solver.h"

struct FillSearchResult {
    FillResult fill;        /* the fill kept (status, words, work of its job) */
    long backtracks;        /* every job's, in every round: as the progress counts them */
    double firstSeconds;    /* when the first fill was found */
    long firstScoreSum;     /* the scores of the first fill added up */
    int attempts;           /* neighbourhoods searched for a better fill */
    int improvements;       /* better fills found */
    int improvingStopped;   /* the time limit or Ctrl+C cut the improving short */
};

/* The number of jobs to run: the one asked for (at most 64), or with 0 the
 * machine's cores, at most 8 (past that a portfolio of searches gains
 * little on grids of the sizes printed). */
int fillJobsFor(int requested);

/* Fills the grid (see fillSolve for its arguments); the outcome is in
 * result->fill.status. */
void fillSearch(const FillGrid *grid, const FillWords *words, const std::vector<std::vector<int32_t>> *candidates,
               const FillSearchSettings *settings, FillSearchResult *result);

#endif
