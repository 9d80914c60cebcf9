// SPDX-License-Identifier: GPL-3.0-or-later
// The word list's handle and its store: the list read from its archive or
// its cache, line by line.
#include "word_store.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <new>

#include "archive.h"
#include "search_index.h"
#include "winshim.h"
#include "word_cache.h"
#include "word_list_state.h"

namespace {

// The line table of an empty store, which holds no line: lines[0] is null.
unsigned char *const wordStoreNoLines[1] = {nullptr};

unsigned char **noLines() { return const_cast<unsigned char **>(wordStoreNoLines); }

// Releases the line table and the data and all that was made of them,
// leaving an empty store.
void wordStoreRelease(WordList *list)
{
    WordStore *store = &list->store;
    searchIndexRelease(&list->index);
    wordDetailsRelease(list);
    if (wordCacheHolds(list, store->data)) {
        // The table and the text lie in the cache's mapping.
        wordCacheRelease(list);
    } else {
        if (store->lines != noLines())
            archiveFree(store->lines);
        archiveFree(store->data);
    }
    store->count = 0;
    store->lines = noLines();
    store->data = nullptr;
}

// Number of lines: every line feed ends one, and bytes after the last line
// feed make one more.
uint32_t wordStoreCountLines(const unsigned char *data, uint32_t size)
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

void wordStoreFillLines(unsigned char **lines, unsigned char *data, uint32_t size, uint32_t count)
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
// had the data goes too and the store is left empty: wordListNoMemory.
int32_t wordStoreIndex(WordList *list, uint32_t size)
{
    WordStore *store = &list->store;
    uint32_t count = wordStoreCountLines(store->data, size);
    unsigned char **lines = nullptr;
    if ((size_t)count < SIZE_MAX / sizeof *lines - 1)
        lines = static_cast<unsigned char **>(archiveAlloc(((size_t)count + 1) * sizeof *lines));
    if (!lines) {
        wordStoreRelease(list);
        return wordListNoMemory;
    }
    wordStoreFillLines(lines, store->data, size, count);
    store->count = count;
    store->lines = lines;
    return 0;
}

} // namespace

int32_t wordListLoad(WordList *list, const char *path)
{
    wordStoreRelease(list);
    WordStore *store = &list->store;
    // The cache made from this very archive, when there is a sound one;
    // otherwise the archive, which then makes the cache.
    bool fromCache = wordCacheLoad(list, path) == 0;
    uint32_t size = 0;
    int32_t result = wordListOk;
    if (!fromCache) {
        if (archiveReadEntry(path, 0, &store->data, &size) != 0)
            result = wordListUnreadable;
        int32_t indexed = wordStoreIndex(list, size);
        if (indexed != wordListOk)
            result = indexed;
    }
    size_t length = strnlen(path, WORD_LIST_PATH_SIZE - 1);
    memcpy(store->archivePath, path, length);
    store->archivePath[length] = '\0';
    searchIndexBuild(&list->index, store->lines, store->count);
    if (fromCache)
        wordCacheLendLengths(list);
    else if (result == wordListOk)
        wordCacheMake(list, size, path);
    list->unread = result != wordListOk;
    return result;
}

int32_t wordListLoadBesideProgram(WordList *list)
{
    char path[WORD_LIST_PATH_SIZE];
    if (winshimFileBesideExecutable(WORD_LIST_FILE_NAME, path, sizeof path) != 0) {
        wordStoreRelease(list);
        list->unread = true;
        return wordListUnreadable;
    }
    return wordListLoad(list, path);
}

bool wordListWord(const WordList *list, uint32_t index, const unsigned char **word, size_t *length)
{
    *word = list->store.lines[index];
    *length = lineWordLength(*word, list->store.lines[index + 1]);
    return *length <= wordMaxLength;
}

int32_t wordListRewriteLines(WordList *list, WordListTextCheck refuses, WordListLineRewrite rewrite)
{
    WordStore *store = &list->store;
    if (store->count == 0)
        return wordListOk;
    unsigned char *begin = store->lines[0];
    if (refuses(begin, (size_t)(store->lines[store->count] - begin)))
        return wordListRefused;
    // Line by line, each written over its old place or before it.
    unsigned char *write = begin;
    for (uint32_t k = 0; k < store->count; k++) {
        unsigned char *line = store->lines[k];
        size_t length = (size_t)(store->lines[k + 1] - line);
        store->lines[k] = write;
        write += rewrite(line, length, write);
    }
    store->lines[store->count] = write;
    searchIndexBuild(&list->index, store->lines, store->count);
    return wordListOk;
}

int32_t wordListLineRewriter(void *list, WordListTextCheck refuses, WordListLineRewrite rewrite)
{
    return wordListRewriteLines(static_cast<WordList *>(list), refuses, rewrite);
}

bool wordListCopyWord(const WordList *list, uint32_t index, char *word)
{
    const unsigned char *text;
    size_t length;
    if (!wordListWord(list, index, &text, &length))
        return false;
    memcpy(word, text, length);
    word[length] = '\0';
    return true;
}

WordList *wordListOpen(const WordListOptions *options)
{
    // A block of the archive's kind, as every block of the list, so that a
    // failing allocation is told and every block is given back.
    void *block = archiveAlloc(sizeof(WordList));
    if (!block)
        return nullptr;
    WordList *list = new (block) WordList();
    if (options)
        list->options = *options;
    list->store.lines = noLines();
    return list;
}

void wordListClose(WordList *list)
{
    if (!list)
        return;
    // The line table, the data and all made of them, then the record.
    wordStoreRelease(list);
    searchScratchDestroy(list->scratch);
    list->~WordList();
    archiveFree(list);
}

bool wordListUnread(const WordList *list) { return list->unread; }

uint32_t wordListCount(const WordList *list) { return list->store.count; }

const char *wordListPath(const WordList *list) { return list->store.archivePath; }
