// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: every option, --fill's included, in one table
// (terminal_options.cpp), its parsing and the help text made from it. An
// option is added as a field below (or in FillOptions, for the filler), a
// row of the table, and the code that acts on the field.
#ifndef KROAZER_TERMINAL_OPTIONS_H
#define KROAZER_TERMINAL_OPTIONS_H

#include "fill_main.h"

#include <cstdio>
#include <vector>

struct TerminalOptions {
    bool list = false;       // one word a line
    bool all = false;        // every matching word, past 200
    bool letters = false;    // ch and c'h one letter each
    bool ignoreCase = false; // capitals and small letters alike
    bool quiet = false;      // no line saying that no word fits
    int minScore = 0;        // --min-score N: only the words scoring N or more
    bool byScore = false;    // the best words first
    bool gloss = false;      // the French gloss after each word
    const char *meaning = nullptr;        // --meaning TEXT: only words whose gloss holds it (UTF-8)
    std::vector<const char *> wordFiles;  // --words FILE, each: the user's own words
    bool help = false;       // the help text, and nothing else
    bool version = false;    // the version, and nothing else
    bool noCache = false;    // the word list from its archive, no cache
    const char *fillGrid = nullptr;     // --fill FILE: the grid to fill ("-": standard input)
    FillOptions fill;                   // the filler's settings
    std::vector<const char *> patterns; // as given, in UTF-8
};

// Reads the arguments into options. Short options combine (-la is -l -a);
// an option's value follows it (--seed 3, --seed=3); "--" ends the options;
// "-" alone is a pattern. --help and --version stand alone; an option of
// --fill goes only with --fill, and one of the search not with it. Returns
// exitFound, or says what is wrong on standard error (one line,
// "kroazer: ...") and returns exitTrouble.
int parseTerminalOptions(int argc, char **argv, TerminalOptions *options);

// The help text, with one line for each option of the table.
void printTerminalUsage(std::FILE *out);

#endif
