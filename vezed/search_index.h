// SPDX-License-Identifier: GPL-3.0-or-later
/* The index the search keeps beside the word store: the words grouped by
 * length, each group a table of words of that many bytes, so that a search
 * reads only the words of the lengths its pattern can match and, in them,
 * first the position that rules out the most.
 *
 * It is made part by part, when a search first needs a part, so that loading
 * the list costs nothing more and a program that asks one question pays only
 * for what that question reads. Every part is kept until the store changes. */
#ifndef VEZED_SEARCH_INDEX_H
#define VEZED_SEARCH_INDEX_H

#include <stddef.h>
#include <stdint.h>

#include "word_list.h"
#include "word_list_format.h"

enum {
    indexNoWord = 0xFF /* wordLength of a line too long to be a word */
};

/* The groups (LengthGroup, word_list.h) hold the words of one length, in
 * list order; a group's lines are null until it is made. */
struct SearchIndex {
    bool built;                       /* lines are noted: the index may be used */
    uint32_t lineCount;               /* the store's count when it was noted */
    unsigned char *const *storeLines; /* and its line table: a store loaded
                                         since then has another */
    /* Made by searchIndexLengths: per line, the word's length or
     * indexNoWord; the groups' counts; the work areas of one search (room
     * for the words of the largest group, one bit per line). */
    const unsigned char *wordLength;
    uint32_t *survivors;
    uint64_t *lineMarks;
    /* Made by searchIndexSharedPrefixes: per line, the bytes its word has in
     * common with the word of the line before. */
    const unsigned char *sharedPrefix;
    LengthGroup groups[wordMaxLength + 1];
    size_t blockSize;                 /* bytes the index holds now */
    /* The blocks the parts lie in, and the lengths lent by the cache. */
    unsigned char *lengthsBlock;
    unsigned char *prefixBlock;
    unsigned char *lengthBytes;
    unsigned char *groupBlocks[wordMaxLength + 1];
    const unsigned char *lentLengths;
    const uint32_t *lentCounts;
};

/* Forgets the index and notes the lines it is to be made from: count lines,
 * line k running from lines[k] up to lines[k + 1]. The word store hands its
 * line table over whenever it loads, rewrites or releases its lines; the
 * table must stay as it is until the next call. 0 when there are lines to
 * index; 1 otherwise (null lines or a count of 0), and the search then reads
 * every line. */
int32_t searchIndexBuild(SearchIndex *index, unsigned char *const *lines, uint32_t count);

/* Make the parts of the index; each returns 0 when the part is there, 1
 * when it could not be made (no memory): the search then does without. */
int32_t searchIndexLengths(SearchIndex *index);
int32_t searchIndexSharedPrefixes(SearchIndex *index);
/* The groups of the lengths marked in needed (wordMaxLength + 1 flags). */
int32_t searchIndexGroups(SearchIndex *index, const uint8_t *needed);

/* Lengths made beforehand for the words the store holds now (its cache):
 * per line the word's length or indexNoWord, and per length the number of
 * its words. searchIndexLengths takes them instead of measuring every line.
 * They stay the lender's; searchIndexBuild and searchIndexRelease forget
 * them. */
void searchIndexLendLengths(SearchIndex *index, const unsigned char *wordLength, const uint32_t *groupCounts);

/* Whether wordLength and groupCounts are what searchIndexLengths would
 * measure for the count lines at lines (count + 1 entries): a cache read
 * from a file is lent only when they are, so that no group is sized by
 * one count and filled by another. 1 when they are, else 0. */
int searchIndexLengthsFit(unsigned char *const *lines, uint32_t count, const unsigned char *wordLength,
                          const uint32_t *groupCounts);

/* Releases the index's blocks and forgets it. */
void searchIndexRelease(SearchIndex *index);

#endif
