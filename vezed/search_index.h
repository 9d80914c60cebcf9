/* What the search keeps about the loaded word list to skip words that
 * cannot fit a pattern. */
#ifndef VEZED_SEARCH_INDEX_H
#define VEZED_SEARCH_INDEX_H

#include <stdint.h>

/* Rebuilds the index from the words wordStore holds now (or empties it when
 * there is no store). Loading the store calls it; code that rewrites the
 * store's lines calls it again afterwards. 0 on success. */
int32_t searchIndexBuild(void);

#endif
