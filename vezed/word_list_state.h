// SPDX-License-Identifier: GPL-3.0-or-later
/* What a WordList handle holds: the record behind word_list.h, for the
 * library's own files. */
#ifndef VEZED_WORD_LIST_STATE_H
#define VEZED_WORD_LIST_STATE_H

#include "fast_search.h"
#include "search_index.h"
#include "word_cache.h"
#include "word_details.h"
#include "word_list.h"
#include "word_store.h"

#include <stdio.h>

struct WordList {
    WordListOptions options;
    WordStore store;
    bool unread;      /* the last load failed */
    SearchIndex index;
    SearchScratch *scratch; /* the searches' work areas, made at first use */
    SearchWork lastWork;    /* how the last search went */
    bool plainOnly;         /* searches test every line (for the tests) */
    WordScores scores;
    WordGlosses glosses;
    UserWords userWords;
    WordCache cache;
};

/* Where the list's messages go: its stream, or the standard error stream. */
inline FILE *wordListMessages(const WordList *list)
{
    return list->options.messages ? list->options.messages : stderr;
}

#endif
