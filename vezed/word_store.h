// SPDX-License-Identifier: GPL-3.0-or-later
/* The word store: the whole word list in memory from vezedInit to
 * vezedExit, indexed by line. */
#ifndef VEZED_WORD_STORE_H
#define VEZED_WORD_STORE_H

#include <stddef.h>
#include <stdint.h>

#include "word_list_format.h"

#define WORD_STORE_PATH_SIZE 512
/* The word list's file, looked for in the executable's folder. */
#define WORD_STORE_FILE_NAME "vezed.dat"

/* The library's one record. Every line of data (single-byte text, lines
 * ended by CR LF) starts at lines[k], 0 <= k < count, and runs up to
 * lines[k + 1]; lines[count] is the end of the indexed text. A last line
 * without a line feed is a line like the others. An empty store has count 0
 * and lines[0] null. */
struct WordStore {
    uint32_t count;
    char archivePath[WORD_STORE_PATH_SIZE];
    unsigned char **lines;
    unsigned char *data;
};

/* The loaded store, or null when none is loaded (also when vezedInit could
 * not have the record's block). */
extern WordStore *wordStore;

/* Non-zero from a vezedInit that could not read the word list (the archive
 * missing, unreadable or damaged, its path too long, or a block that could
 * not be had) until vezedExit: searches then say so instead of finding
 * nothing. A list that was read and holds no word is not unread. */
extern int32_t wordStoreUnread;

/* Makes wordStore an empty store: its record, with no line. 0; 1 when the
 * record cannot be had (wordStore is then null). */
int32_t wordStoreCreate(void);

/* Releases the store's lines, its data and its record; wordStore is null
 * again. Nothing to do without a store. */
void wordStoreDestroy(void);

/* Reads the archive at path into the record wordStore points at, releasing
 * what the record held before, and indexes its lines. When the archive
 * cannot be read or a block cannot be had, the record holds an empty store.
 * 0 when the words were loaded, 1 otherwise (also without a record). */
int32_t wordStoreLoad(const char *path);

/* The word of line `index` (< count) in place: the line without its CR LF
 * (or a lone LF), cut at a NUL byte; *length bytes from *word. 0 when it is
 * longer than the longest word: no pattern can match it. */
int wordStoreWord(uint32_t index, const unsigned char **word, size_t *length);

/* How wordStoreRewriteLines rewrites: a check of the whole indexed text
 * (size bytes from text), non-zero when it must be left as it is; and the
 * rewrite of one line (length bytes, its line end included), which writes
 * the new line to out, at or before the old one and never longer, and
 * returns its length. */
typedef int (*WordStoreTextCheck)(const unsigned char *text, size_t size);
typedef size_t (*WordStoreLineRewrite)(const unsigned char *line, size_t length, unsigned char *out);

/* Rewrites every line of the loaded store in place, in order, and has the
 * index made anew over the new lines. 1, with nothing changed, when refuses
 * says so; 0 otherwise, also when there is no store or it holds no line.
 * The rewritten lines stay until the store is loaded again or released. */
int32_t wordStoreRewriteLines(WordStoreTextCheck refuses, WordStoreLineRewrite rewrite);

/* Copies line `index` (< count) of the loaded store into word (64 bytes)
 * without its CR LF, cut at a NUL byte. 0 when the line holds more than the
 * longest word: no pattern can match it. */
int wordStoreCopyWord(uint32_t index, char *word);

#endif
