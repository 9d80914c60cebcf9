// SPDX-License-Identifier: GPL-3.0-or-later
/* The word store: a list's whole text in memory, indexed by line. */
#ifndef VEZED_WORD_STORE_H
#define VEZED_WORD_STORE_H

#include <stddef.h>
#include <stdint.h>

#include "word_list.h"

/* Every line of data (single-byte text, lines ended by CR LF) starts at
 * lines[k], 0 <= k < count, and runs up to lines[k + 1]; lines[count] is the
 * end of the indexed text. A last line without a line feed is a line like
 * the others. An empty store has count 0 and lines[0] null. */
struct WordStore {
    uint32_t count;
    char archivePath[WORD_LIST_PATH_SIZE];
    unsigned char **lines;
    unsigned char *data;
};

#endif
