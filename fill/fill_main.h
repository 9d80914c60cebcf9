// SPDX-License-Identifier: GPL-3.0-or-later
/* kroazer --fill: fills a crossword grid with words of the list. */
#ifndef KROAZER_FILL_MAIN_H
#define KROAZER_FILL_MAIN_H

#include "fill_settings.h"
#include "word_list.h"

#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <string>

/* How a fill went; the program turns it into its exit status. */
enum FillOutcome {
    fillFilled = 0,
    fillRefused = 1,   /* a malformed grid, or a word list that cannot serve */
    fillNotFilled = 2, /* no fill exists, or none was found in time */
};

/* How the fill is written out. */
enum FillFormat {
    fillFormatText = 0, /* the grid, a blank line, the words */
    fillFormatIpuz = 1,
    fillFormatPuz = 2,
};

/* The filler's settings, as the command line gives them. */
struct FillOptions {
    FillSearchSettings search;                    /* seed, time, jobs, progress */
    int joinedLetters = 0;                        /* ch and c'h are cells of their own */
    int minScore = 3;                             /* words below it are left out (fillDefaultMinScore) */
    int userWords = 0;                            /* read the user's default words file, when there is one */
    const char *wordsFile = nullptr;              /* a words file of the user's, or null */
    FillFormat format = fillFormatText;           /* how the fill is written */
    int gloss = 0;                                /* each word's French gloss: after it, or as its clue */
};

/* Fills the grid given as UTF-8 text with words of the list. The
 * fill (or the best partial fill) goes to *out, in the options' format
 * (UTF-8 text, or the bytes of the file), and the messages to *err, in
 * UTF-8. */
FillOutcome fillRun(WordList *list, const std::string &gridText, const FillOptions *options, std::string *out,
                    std::string *err);

#endif
