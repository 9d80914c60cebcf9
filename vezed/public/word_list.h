// SPDX-License-Identifier: GPL-3.0-or-later
/* A loaded word list: the handle that every search, score, gloss and
 * user-words call of the library takes. It holds the list's text and line
 * table, the search index and the search's work areas, the scores, the
 * glosses, the user's words and how its cache went. Nothing of it is shared
 * with another handle: two lists may be open at once, and one list serves
 * one search at a time.
 *
 * The library's return convention, for every function of its public
 * headers:
 *   - an operation returns 0 on success or a positive WordListError;
 *   - a query returns its value (a count, a score, a pointer it hands out);
 *     a search or a read of the user's words returns how many it took,
 *     or -1 when it could not start (a refused pattern, an unreadable
 *     file);
 *   - a look-up that can fail returns a bool, or a pointer that is null
 *     when there is nothing to hand back.
 * The three exports of vezed.h keep their own, older conventions. */
#ifndef VEZED_WORD_LIST_H
#define VEZED_WORD_LIST_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "word_list_format.h"

struct WordList;

/* Why an operation failed. */
enum WordListError {
    wordListOk = 0,
    wordListUnreadable = 1, /* the archive is missing, unreadable or damaged,
                               or its path is too long */
    wordListNoMemory = 2,   /* a block could not be had */
    wordListRefused = 3     /* the caller's check refused (wordListRewriteLines) */
};

#define WORD_LIST_PATH_SIZE 512
/* The word list's file, looked for in the executable's folder. */
#define WORD_LIST_FILE_NAME "vezed.dat"

/* Settings of a list, given when it is opened. */
struct WordListOptions {
    /* No cache is read or written (kroazer --no-cache). */
    bool cacheOff = false;
    /* Lists whose decoded text is shorter than this many bytes decode fast
     * enough and are not cached. */
    uint32_t cacheSmallestText = 256 * 1024;
    /* A cache file changed less than this long ago (in nanoseconds) is not
     * vouched for, since file times may be coarser than the writes they
     * time: it is checked in full at every load until then. */
    int64_t cacheSettleNanoseconds = 2000000000;
    /* Where warnings, notes and the user's bad lines are told, one line
     * each: null for the standard error stream. */
    FILE *messages = nullptr;
};

/* An empty list with the options (null: the defaults); null when its
 * record cannot be had. */
WordList *wordListOpen(const WordListOptions *options);

/* Releases everything the list holds, and the list. Nothing without one. */
void wordListClose(WordList *list);

/* Reads the archive at path into the list, releasing what it held before
 * (scores, glosses and the user's words included), and indexes its lines:
 * from its cache when a sound one was made from this very archive, else
 * from the archive, which then makes the cache. When the archive cannot be
 * read, or a block cannot be had, the list is empty and unread. */
int32_t wordListLoad(WordList *list, const char *path);

/* wordListLoad of WORD_LIST_FILE_NAME beside the executable. */
int32_t wordListLoadBesideProgram(WordList *list);

/* Whether the last load failed: searches then say so instead of finding
 * nothing. A list that was read and holds no word is not unread. */
bool wordListUnread(const WordList *list);

/* The number of lines of the list. */
uint32_t wordListCount(const WordList *list);

/* The path of the archive the list was (or was to be) read from: empty
 * before a load. */
const char *wordListPath(const WordList *list);

/* The word of line `index` (< count) in place: the line without its CR LF
 * (or a lone LF), cut at a NUL byte; *length bytes from *word. False when
 * it is longer than the longest word: no pattern can match it. */
bool wordListWord(const WordList *list, uint32_t index, const unsigned char **word, size_t *length);

/* The same, copied into word (64 bytes) and NUL-terminated. */
bool wordListCopyWord(const WordList *list, uint32_t index, char *word);

/* How wordListRewriteLines rewrites: a check of the whole indexed text
 * (size bytes from text), non-zero when it must be left as it is; and the
 * rewrite of one line (length bytes, its line end included), which writes
 * the new line to out, at or before the old one and never longer, and
 * returns its length. */
typedef int (*WordListTextCheck)(const unsigned char *text, size_t size);
typedef size_t (*WordListLineRewrite)(const unsigned char *line, size_t length, unsigned char *out);

/* Rewrites every line of the list in place, in order, and has the index
 * made anew over the new lines. wordListRefused, with nothing changed,
 * when refuses says so; 0 otherwise, also when the list holds no line. The
 * rewritten lines stay until the list is loaded again or closed. */
int32_t wordListRewriteLines(WordList *list, WordListTextCheck refuses, WordListLineRewrite rewrite);

/* The same for a caller that holds the list as a context pointer
 * (bretonLettersStart). */
int32_t wordListLineRewriter(void *list, WordListTextCheck refuses, WordListLineRewrite rewrite);

/* The words of one length, in list order, from the list's index. */
struct LengthGroup {
    uint32_t count;
    const uint32_t *lines;         /* line numbers */
    const unsigned char *words;    /* byte p of word k at words[k * length + p] */
};

/* Makes the groups of the lengths marked in needed (wordMaxLength + 1
 * flags); wordListNoMemory when they could not be made. */
int32_t wordListMakeGroups(WordList *list, const uint8_t *needed);

/* Makes every part of the index that searches of the lengths marked in
 * needed read, so that the first search is as quick as the next ones:
 * the lengths, their groups and the words' shared beginnings.
 * wordListNoMemory when a part could not be made. */
int32_t wordListMakeIndex(WordList *list, const uint8_t *needed);

/* The group of words of `length` bytes (0 to wordMaxLength), or null when
 * the list has no index or that group is not made (wordListMakeGroups). */
const LengthGroup *wordListGroup(const WordList *list, int length);

/* How the last load went with the cache. */
enum WordCacheOutcome {
    wordCacheNotTried = 0, /* off, or no cache folder */
    wordCacheUsed = 1,
    wordCacheMissing = 2,  /* no cache file */
    wordCacheStale = 3,    /* made from another archive, or of another format */
    wordCacheDamaged = 4   /* cut short, or its checksum does not match */
};
struct WordListCacheReport {
    int32_t outcome; /* WordCacheOutcome */
    bool checked;    /* the checksum of all the cache's bytes was taken (no
                        stamp vouched for it) */
    bool made;       /* the load wrote the cache */
};
WordListCacheReport wordListCacheReport(const WordList *list);

#endif
