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

struct WordStore;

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

/* Non-zero: no cache is read or written (kroazer --no-cache). */
extern int wordCacheOff;

/* Lists whose decoded text is shorter than this many bytes decode fast
 * enough and are not cached. */
extern uint32_t wordCacheSmallestText;

/* A cache file changed less than this long ago (in nanoseconds) is not
 * vouched for, since file times may be coarser than the writes they time:
 * it is checked in full at every load until then. */
extern int64_t wordCacheSettleNanoseconds;

/* Fills store (empty) from the cache made from the archive at path: 0 when
 * the cache was there and sound, and store's data and line table now lie in
 * the cache's mapping; 1 otherwise, and the store is untouched. */
int32_t wordCacheLoad(WordStore *store, const char *path);

/* The first part of wordCacheLoad alone, for the benchmarks: whether the
 * cache there is made from the archive at path and of this format, judged
 * from the archive's size, time and checksum and the cache's header; the
 * checksum of the cache's own bytes is not taken. A WordCacheOutcome. */
int32_t wordCacheCheck(const char *path);

/* After wordCacheLoad's 0 and the index's reset: hands the cached word
 * lengths to the search index. */
void wordCacheLendLengths(void);

/* After the archive at path was read and indexed into store (size bytes of
 * text): writes the cache, unless it is off or the list is small. Failing
 * to write leaves one note on standard error in the process's life, and
 * nothing else. */
void wordCacheMake(const WordStore *store, uint32_t size, const char *path);

/* Non-zero when data is the text of the mapped cache. */
int wordCacheHolds(const void *data);

/* Unmaps the cache; the store that lay in it must be forgotten. */
void wordCacheRelease(void);

/* For the fuzz checks, which must get past the checksums to try what
 * lies behind them: sets both checksums of the cache file held in data
 * (size bytes) to those of its bytes as they are. Nothing when size is
 * shorter than the header. */
void wordCacheReseal(unsigned char *data, size_t size);

/* How the last wordCacheLoad went, for the tests and the benchmarks. */
enum WordCacheOutcome {
    wordCacheNotTried = 0, /* off, or no cache folder */
    wordCacheUsed = 1,
    wordCacheMissing = 2,  /* no cache file */
    wordCacheStale = 3,    /* made from another archive, or of another format */
    wordCacheDamaged = 4   /* cut short, or its checksum does not match */
};
extern int32_t wordCacheLastOutcome;
/* Non-zero when the last wordCacheLoad that found a cache took the
 * checksum of all its bytes; 0 when the stamp vouched for it. */
extern int32_t wordCacheLastChecked;
/* Non-zero when the last wordCacheMake wrote the cache. */
extern int32_t wordCacheLastMade;

#endif
