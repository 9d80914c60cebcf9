// SPDX-License-Identifier: GPL-3.0-or-later
/* Patterns read from a stream, one a line, each answered as soon as it is
 * read: a script asks any number of questions for the price of one load. */
#ifndef KROAZER_TERMINAL_BATCH_H
#define KROAZER_TERMINAL_BATCH_H

#include <cstdio>
#include <string>

/* Calls answer for every line of in, without its line end (CR LF or LF),
 * with its number from 1, as soon as the line is read. The line is whole:
 * a NUL byte in it is there too. A UTF-8 byte-order mark at the start of
 * the stream is skipped. */
void terminalAnswerLines(std::FILE *in, void (*answer)(const std::string &line, unsigned number, void *context),
                         void *context);

/* Drops the UTF-8 byte-order mark that some editors put at the start of a
 * text. */
void skipByteOrderMark(std::string *text);

#endif
