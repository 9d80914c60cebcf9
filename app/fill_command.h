// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer --fill FILE: the grid read, the word list loaded, the fill printed.
#ifndef KROAZER_FILL_COMMAND_H
#define KROAZER_FILL_COMMAND_H

#include "fill_main.h"

// Fills the grid of gridFile ("-": standard input) with the given settings;
// Ctrl+C stops the search and shows the best partial fill. Returns the
// exit status.
int fillCommand(const char *gridFile, FillOptions options, const WordListOptions &listOptions);

#endif
