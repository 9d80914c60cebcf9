// SPDX-License-Identifier: GPL-3.0-or-later
/* The word list's cache: the decoded list, its line table and its word
 * lengths, kept in a file of the user's cache folder (words.cache) so that
 * a start maps them instead of decoding the archive. The file is tied to the
 * archive it was made from (its size, time and a checksum of all its bytes)
 * and to this program's format, pointer size and byte order, and carries a
 * checksum of all its own bytes: a cache that does not match in every point
 * is never used, and is made anew. The checksum of the cache's bytes is
 * taken at every load until a stamp beside the cache vouches that this very
 * file, unchanged since, was found whole. Not exported by the library. */
#ifndef VEZED_WORD_CACHE_H
#define VEZED_WORD_CACHE_H

#include <stddef.h>
#include <stdint.h>

#include "cache_file.h"
#include "word_list.h"

/* The file's format; a cache of another version is made anew. Raise it with
 * every change to the file or to what the index makes of the words. */
#define WORD_CACHE_VERSION 1
/* The cache's file name inside the cache folder. */
#define WORD_CACHE_FILE_NAME "words.cache"

/* The file beside the cache that vouches for it: once a load has taken the
 * checksum of all the cache's bytes, it notes there the cache file's
 * identity (device, number, size, modification and change times), and later
 * loads of the same unchanged file skip that checksum. */
#define WORD_CACHE_STAMP_NAME WORD_CACHE_FILE_NAME ".checked"

/* The archive as a load found it: its identity and a checksum of its
 * bytes. */
struct ArchiveSource {
    CacheFileIdentity identity;
    uint64_t hash;
};

/* A list's cache: the mapping its store lies in, what the last load found,
 * and how it went. The settings are the list's options. */
struct WordCache {
    unsigned char *mapped; /* the mapped cache the store lies in, or null */
    uint64_t mappedSize;
    /* Where the mapping's text, lengths and group counts lie, as its
     * header said when it was judged (the file may change under a private
     * mapping). */
    const unsigned char *mappedText;
    const unsigned char *mappedLengths;
    const uint32_t *mappedGroupCounts;
    /* The archive as the last load found it, for wordCacheMake. */
    ArchiveSource source;
    bool haveSource;
    char cachePath[4096];
    char stampPath[sizeof cachePath + sizeof ".checked"];
    bool haveCachePath;
    bool noted;                /* the note that the cache cannot be kept was told */
    CacheFileIdentity rejected; /* the cache file whose bytes the last load found damaged */
    bool haveRejected;
    WordListCacheReport report;
};

/* Fills the list's store (empty) from the cache made from the archive at
 * path: 0 when the cache was there and sound, and the store's data and line
 * table now lie in the cache's mapping; 1 otherwise, and the store is
 * untouched. */
int32_t wordCacheLoad(WordList *list, const char *path);

/* The first part of wordCacheLoad alone, for the benchmarks: whether the
 * cache there is made from the archive at path and of this format, judged
 * from the archive's size, time and checksum and the cache's header; the
 * checksum of the cache's own bytes is not taken. A WordCacheOutcome. */
int32_t wordCacheCheck(WordList *list, const char *path);

/* After wordCacheLoad's 0 and the index's reset: hands the cached word
 * lengths to the search index. */
void wordCacheLendLengths(WordList *list);

/* After the archive at path was read and indexed into the list's store
 * (size bytes of text): writes the cache, unless it is off or the list is
 * small. Failing to write leaves one note on the list's messages stream in
 * the list's life, and nothing else. */
void wordCacheMake(WordList *list, uint32_t size, const char *path);

/* Non-zero when data is the text of the list's mapped cache. */
int wordCacheHolds(const WordList *list, const void *data);

/* Unmaps the list's cache; the store that lay in it must be forgotten. */
void wordCacheRelease(WordList *list);

/* For the fuzz checks, which must get past the checksums to try what
 * lies behind them: sets both checksums of the cache file held in data
 * (size bytes) to those of its bytes as they are. Nothing when size is
 * shorter than the header. */
void wordCacheReseal(unsigned char *data, size_t size);

#endif
