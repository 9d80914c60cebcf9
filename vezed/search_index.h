/* The index the search keeps beside the word store: the words grouped by
 * length, each group a table of words of that many bytes, so that a search
 * reads only the words of the lengths its pattern can match and, in them,
 * first the position that rules out the most. */
#ifndef VEZED_SEARCH_INDEX_H
#define VEZED_SEARCH_INDEX_H

#include <stddef.h>
#include <stdint.h>

enum {
    indexMaxLength = 62,     /* the longest word a search tests */
    indexNoWord = 0xFF       /* wordLength of a line too long to be a word */
};

/* The words of one length, in list order. */
struct LengthGroup {
    uint32_t count;
    const uint32_t *lines;         /* line numbers */
    const unsigned char *words;    /* byte p of word k at words[k * length + p] */
};

struct SearchIndex {
    uint32_t lineCount;            /* the store's count when it was built */
    unsigned char *const *storeLines; /* and its line table: a store loaded
                                         since then has another */
    const unsigned char *wordLength; /* per line: the word's length, or indexNoWord */
    const unsigned char *sharedPrefix; /* per line: bytes in common with the word of the line before */
    LengthGroup groups[indexMaxLength + 1];
    /* Work areas of one search: room for the words of the largest group,
     * and one bit per line. */
    uint32_t *survivors;
    uint64_t *lineMarks;
    size_t blockSize;              /* bytes the index holds */
};

/* The index of the loaded store, or null when there is none. */
extern const SearchIndex *searchIndex;

/* Rebuilds the index from the words wordStore holds now, or empties it when
 * there is no store. Loading the store calls it; code that rewrites the
 * store's lines calls it again afterwards. 0 when built; 1 when there is no
 * store or no memory for it, and the search then reads every line. */
int32_t searchIndexBuild(void);

/* Releases the index (vezedExit). */
void searchIndexRelease(void);

#endif
