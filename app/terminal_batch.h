/* Patterns read from a stream, one a line, each answered as soon as it is
 * read: a script asks any number of questions for the price of one load. */
#ifndef KROAZER_TERMINAL_BATCH_H
#define KROAZER_TERMINAL_BATCH_H

#include <cstdio>

/* Calls answer for every line of in, without its line end (CR LF or LF),
 * as soon as the line is read. */
void terminalAnswerLines(std::FILE *in, void (*answer)(const char *pattern, void *context), void *context);

#endif
