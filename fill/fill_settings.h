// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KROAZER_FILL_SETTINGS_H
#define KROAZER_FILL_SETTINGS_H

#include "fill_progress.h"

#include <signal.h>
#include <stdint.h>

/* How a grid is searched: the filler's one settings record, kept in
 * FillOptions and read where it is, never copied field by field. */
struct FillSearchSettings {
    uint64_t seed = 1;                            /* picks among equal choices */
    double seconds = 60;                          /* the whole run's limit (0: none) */
    int jobs = 0;                                 /* threads (fillJobsFor: 0 is as many as help) */
    int first = 0;                                /* stop at the first fill */
    volatile sig_atomic_t *interrupted = nullptr; /* non-zero stops the search */
    /* Told how the search goes about once a second, after the first, from
     * the calling thread; or null. */
    FillProgressCall progress = nullptr;
    void *progressContext = nullptr;
};

#endif
