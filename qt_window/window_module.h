// SPDX-License-Identifier: GPL-3.0-or-later
// The window lives in a library of its own beside the program, so that the
// terminal mode never loads the window toolkit.
#ifndef KROAZER_WINDOW_MODULE_H
#define KROAZER_WINDOW_MODULE_H

#define KROAZER_WINDOW_LIBRARY "libkroazer_window.so"
#define KROAZER_WINDOW_ENTRY "kroazerWindowMain"

#include "translation.h"

// Said when the window cannot be shown: how to search without it.
#define windowTerminalHint N_("to search in the terminal, give a pattern: kroazer PATTERN (see kroazer --help)")

// The window library's entry: runs the window until it is closed and
// returns the program's exit status; when the window cannot be opened (no
// display can be reached, or the form cannot be made), says why and ends
// the program with cannotOpenStatus.
typedef int (*WindowMain)(int argc, char **argv, int cannotOpenStatus);

// Loads the window library from the program's folder and runs the window.
// Without a display, says so and returns exitTrouble. When the library or
// one it needs is missing, says which on standard error and returns
// exitCannotStart.
int runWindowModule(int argc, char **argv);

#endif
