// SPDX-License-Identifier: GPL-3.0-or-later
/* How far a fill has gone, as the filler hands it to whoever shows it: the
 * terminal's progress line and the web page's status are made from these
 * fields. */
#ifndef KROAZER_FILL_PROGRESS_H
#define KROAZER_FILL_PROGRESS_H

enum FillPhase {
    fillPhaseFirst = 0,     /* looking for a first fill */
    fillPhaseImproving = 1, /* a fill is there; looking for better words */
    fillPhaseDone = 2,      /* the search is over: the last report, always made */
};

struct FillProgress {
    int phase;           /* a FillPhase */
    int filled;          /* slots filled now (all of them while improving) */
    int bestFilled;      /* the most slots filled at once so far */
    int slotCount;
    /* Dead ends met so far by every job, in every round: the count that the
     * final report gives too. */
    long backtracks;
    double seconds;      /* since the search began */
    int attempts;        /* while improving: neighbourhoods searched */
    int improvements;    /* while improving: better fills found */
    double averageScore; /* while improving: the fill's average word score */
};

/* Called from the thread that runs the search, about once a second after
 * the first, and once at the end with fillPhaseDone and the final counts. */
typedef void (*FillProgressCall)(const FillProgress *progress, void *context);

#endif
