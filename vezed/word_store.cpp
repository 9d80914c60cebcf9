// SPDX-License-Identifier: GPL-3.0-or-later
// The word store: the word list read from its archive or its cache, line by
// line.
#include "word_store.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "archive.h"
#include "search.h"
#include "search_index.h"
#include "winshim.h"
#include "word_cache.h"
#include "word_scores.h"

WordStore *wordStore;
int32_t wordStoreUnread;

// The line table of an empty store whose own one-entry table could not be
// had; it is never released.
static unsigned char *wordStoreNoLines[1];

// Releases the line table and the data, leaving an empty store.
static void wordStoreRelease(WordStore *store)
{
    searchIndexRelease();
    wordScoresRelease();
    if (wordCacheHolds(store->data)) {
        // The table and the text lie in the cache's mapping.
        wordCacheRelease();
    } else {
        if (store->lines != wordStoreNoLines)
            archiveFree(store->lines);
        archiveFree(store->data);
    }
    store->count = 0;
    store->lines = wordStoreNoLines;
    store->data = nullptr;
}

// Number of lines: every line feed ends one, and bytes after the last line
// feed make one more.
static uint32_t wordStoreCountLines(const unsigned char *data, uint32_t size)
{
    uint32_t count = 0;
    uint32_t offset = 0;
    while (offset < size) {
        const void *lineFeed = memchr(data + offset, '\n', size - offset);
        offset = lineFeed ? (uint32_t)(static_cast<const unsigned char *>(lineFeed) - data) + 1 : size;
        count++;
    }
    return count;
}

static void wordStoreFillLines(unsigned char **lines, unsigned char *data, uint32_t size, uint32_t count)
{
    if (count == 0) {
        lines[0] = data;
        return;
    }
    uint32_t offset = 0;
    for (uint32_t line = 0; line < count; line++) {
        lines[line] = data + offset;
        const void *lineFeed = memchr(data + offset, '\n', size - offset);
        offset = lineFeed ? (uint32_t)(static_cast<const unsigned char *>(lineFeed) - data) + 1 : size;
    }
    lines[count] = data + offset;
}

// Indexes the store's data of size bytes. When the line table cannot be
// had the data goes too and the store is left empty: 1.
static int32_t wordStoreIndex(WordStore *store, uint32_t size)
{
    uint32_t count = wordStoreCountLines(store->data, size);
    unsigned char **lines = nullptr;
    if ((size_t)count < SIZE_MAX / sizeof *lines - 1)
        lines = static_cast<unsigned char **>(archiveAlloc(((size_t)count + 1) * sizeof *lines));
    if (!lines) {
        wordStoreRelease(store);
        return 1;
    }
    wordStoreFillLines(lines, store->data, size, count);
    store->count = count;
    store->lines = lines;
    return 0;
}

int32_t wordStoreLoad(const char *path)
{
    if (!wordStore)
        return 1;
    wordStoreRelease(wordStore);
    // The cache made from this very archive, when there is a sound one;
    // otherwise the archive, which then makes the cache.
    int fromCache = wordCacheLoad(wordStore, path) == 0;
    uint32_t size = 0;
    int32_t result = 0;
    if (!fromCache) {
        result = archiveReadEntry(path, 0, &wordStore->data, &size);
        if (wordStoreIndex(wordStore, size) != 0)
            result = 1;
    }
    size_t length = strnlen(path, WORD_STORE_PATH_SIZE - 1);
    memcpy(wordStore->archivePath, path, length);
    wordStore->archivePath[length] = '\0';
    searchIndexBuild(wordStore->lines, wordStore->count);
    if (fromCache)
        wordCacheLendLengths();
    else if (result == 0)
        wordCacheMake(wordStore, size, path);
    return result;
}

int wordStoreWord(uint32_t index, const unsigned char **word, size_t *length)
{
    *word = wordStore->lines[index];
    *length = lineWordLength(*word, wordStore->lines[index + 1]);
    return *length <= wordMaxLength;
}

int32_t wordStoreRewriteLines(WordStoreTextCheck refuses, WordStoreLineRewrite rewrite)
{
    WordStore *store = wordStore;
    if (!store || store->count == 0)
        return 0;
    unsigned char *begin = store->lines[0];
    if (refuses(begin, (size_t)(store->lines[store->count] - begin)))
        return 1;
    // Line by line, each written over its old place or before it.
    unsigned char *write = begin;
    for (uint32_t k = 0; k < store->count; k++) {
        unsigned char *line = store->lines[k];
        size_t length = (size_t)(store->lines[k + 1] - line);
        store->lines[k] = write;
        write += rewrite(line, length, write);
    }
    store->lines[store->count] = write;
    searchIndexBuild(store->lines, store->count);
    return 0;
}

int wordStoreCopyWord(uint32_t index, char *word)
{
    const unsigned char *text;
    size_t length;
    if (!wordStoreWord(index, &text, &length))
        return 0;
    memcpy(word, text, length);
    word[length] = '\0';
    return 1;
}

int32_t wordStoreCreate(void)
{
    wordStore = static_cast<WordStore *>(archiveAlloc(sizeof(WordStore)));
    if (!wordStore)
        return 1;
    wordStore->count = 0;
    wordStore->archivePath[0] = '\0';
    wordStore->lines = wordStoreNoLines;
    wordStore->data = nullptr;
    return 0;
}

void wordStoreDestroy(void)
{
    if (!wordStore)
        return;
    // The line table, the data, then the record.
    wordStoreRelease(wordStore);
    archiveFree(wordStore);
    wordStore = nullptr;
}
