/* kroazer --fill: fills a crossword grid with words of the list. */
#ifndef KROAZER_FILL_MAIN_H
#define KROAZER_FILL_MAIN_H

#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <string>

enum {
    fillExitFilled = 0,
    fillExitMalformed = 1,
    fillExitNoFill = 3,
};

struct FillOptions {
    uint64_t seed;
    double seconds;                     /* 0: no limit */
    int joinedLetters;                  /* ch and c'h are cells of their own */
    volatile sig_atomic_t *interrupted; /* non-zero stops the search */
    FILE *progress;                     /* where progress goes after a second, or null */
};

/* Fills the grid given as UTF-8 text with words of the loaded store. The
 * fill (or the best partial fill) goes to *out and the messages to *err,
 * both in UTF-8. Returns the exit status: fillExitFilled, fillExitMalformed
 * or fillExitNoFill. */
int fillRun(const std::string &gridText, const FillOptions *options, std::string *out, std::string *err);

/* 1 when the arguments ask for a fill. */
int fillRequested(int argc, char **argv);

/* The whole command: options, the grid file, the word list beside the
 * program, Ctrl+C, the exit status. */
int fillMain(int argc, char **argv);

/* The options' help, for the terminal's usage text. */
extern const char fillUsage[];

#endif
