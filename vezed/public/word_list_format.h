// SPDX-License-Identifier: GPL-3.0-or-later
/* The word list's text as the library reads it: single-byte lines, each
 * ended by CR LF (a lone LF ends a line too, and the last line may have no
 * end), one word a line. A word has at most WORD_MAX_LENGTH bytes, so that
 * it and its CR LF fill the search's 64-byte word buffer; a longer line
 * holds no word. data/make_vezed_dat.py reads the limit from this file. */
#ifndef VEZED_WORD_LIST_FORMAT_H
#define VEZED_WORD_LIST_FORMAT_H

#include <stddef.h>
#include <string.h>

#define WORD_MAX_LENGTH 62

enum { wordMaxLength = WORD_MAX_LENGTH };

/* Bytes of the line from line up to end without its CR LF or lone LF. */
static inline size_t lineTextLength(const unsigned char *line, const unsigned char *end)
{
    size_t length = (size_t)(end - line);
    if (length >= 2 && end[-2] == '\r' && end[-1] == '\n')
        return length - 2;
    if (length >= 1 && end[-1] == '\n')
        return length - 1;
    return length;
}

/* Bytes of the line's word: its text, cut at a NUL byte. */
static inline size_t lineWordLength(const unsigned char *line, const unsigned char *end)
{
    size_t length = lineTextLength(line, end);
    const void *nul = memchr(line, '\0', length);
    return nul ? (size_t)((const unsigned char *)nul - line) : length;
}

#endif
