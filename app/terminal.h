// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KROAZER_TERMINAL_H
#define KROAZER_TERMINAL_H
/* Terminal mode: searches the patterns given as arguments, without a window. */
int terminalMain(int argc, char **argv);
#endif
