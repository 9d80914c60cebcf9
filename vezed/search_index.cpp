// The search index: words grouped by length and stored column by column,
// in one block kept from vezedInit to vezedExit.
#include "search_index.h"

#include "archive.h"
#include "word_store.h"

#include <string.h>

const SearchIndex *searchIndex;

namespace {

SearchIndex theIndex;
unsigned char *indexBlock;

size_t roundUp(size_t size) { return (size + 7) & ~(size_t)7; }

// memcpy for the short copies of words: eight bytes at a time, the last
// eight overlapping, without the set-up cost of a general copy.
void copyShort(unsigned char *to, const unsigned char *from, size_t length)
{
    if (length < 8) {
        for (size_t i = 0; i < length; i++)
            to[i] = from[i];
        return;
    }
    uint64_t chunk;
    for (size_t i = 0; i + 8 < length; i += 8) {
        memcpy(&chunk, from + i, 8);
        memcpy(to + i, &chunk, 8);
    }
    memcpy(&chunk, from + length - 8, 8);
    memcpy(to + length - 8, &chunk, 8);
}

// The length of line's word, or indexNoWord. Without a NUL anywhere in the
// text a word is its line without the line end.
size_t lineWordLength(uint32_t line, int anyNul)
{
    size_t length;
    if (anyNul) {
        const unsigned char *word;
        return wordStoreWord(line, &word, &length) ? length : (size_t)indexNoWord;
    }
    const unsigned char *end = wordStore->lines[line + 1];
    length = (size_t)(end - wordStore->lines[line]);
    if (length >= 2 && end[-2] == '\r' && end[-1] == '\n')
        length -= 2;
    else if (length >= 1 && end[-1] == '\n')
        length -= 1;
    return length <= indexMaxLength ? length : (size_t)indexNoWord;
}

} // namespace

void searchIndexRelease(void)
{
    archiveFree(indexBlock);
    indexBlock = nullptr;
    searchIndex = nullptr;
}

int32_t searchIndexBuild(void)
{
    searchIndexRelease();
    if (!wordStore || wordStore->count == 0)
        return 1;
    uint32_t lineCount = wordStore->count;
    unsigned char *const *storeLines = wordStore->lines;
    int anyNul = memchr(storeLines[0], '\0', (size_t)(storeLines[lineCount] - storeLines[0])) != nullptr;
    uint32_t groupCount[indexMaxLength + 1] = {};
    for (uint32_t line = 0; line < lineCount; line++) {
        size_t length = lineWordLength(line, anyNul);
        if (length != indexNoWord)
            groupCount[length]++;
    }
    size_t linesSize = 0, wordsSize = 0;
    uint32_t largest = 0;
    for (int length = 0; length <= indexMaxLength; length++) {
        if (groupCount[length] == 0)
            continue;
        linesSize += (size_t)groupCount[length] * sizeof(uint32_t);
        wordsSize += (size_t)groupCount[length] * (size_t)length;
        if (groupCount[length] > largest)
            largest = groupCount[length];
    }
    linesSize = roundUp(linesSize);
    size_t marksSize = ((size_t)lineCount + 63) / 64 * sizeof(uint64_t);
    size_t survivorsSize = roundUp((size_t)largest * sizeof(uint32_t));
    size_t total = linesSize + marksSize + survivorsSize + roundUp(wordsSize) + 2 * (size_t)lineCount;
    indexBlock = (unsigned char *)archiveAlloc(total);
    if (!indexBlock)
        return 1;
    unsigned char *free = indexBlock;
    uint32_t *lines = (uint32_t *)free;
    free += linesSize;
    theIndex.lineMarks = (uint64_t *)free;
    memset(free, 0, marksSize);
    free += marksSize;
    theIndex.survivors = (uint32_t *)free;
    free += survivorsSize;
    unsigned char *words = free;
    free += roundUp(wordsSize);
    unsigned char *wordLength = free;
    unsigned char *sharedPrefix = free + lineCount;

    uint32_t *groupLines[indexMaxLength + 1];
    unsigned char *groupWords[indexMaxLength + 1];
    for (int length = 0; length <= indexMaxLength; length++) {
        LengthGroup *group = &theIndex.groups[length];
        group->count = groupCount[length];
        group->lines = groupLines[length] = lines;
        group->words = groupWords[length] = words;
        if (groupCount[length] == 0)
            continue;
        lines += groupCount[length];
        words += (size_t)groupCount[length] * (size_t)length;
    }

    const unsigned char *previous = nullptr;
    size_t previousLength = 0;
    for (uint32_t line = 0; line < lineCount; line++) {
        size_t length = lineWordLength(line, anyNul);
        wordLength[line] = (unsigned char)length;
        if (length == indexNoWord) {
            sharedPrefix[line] = 0;
            previous = nullptr;
            continue;
        }
        const unsigned char *word = storeLines[line];
        size_t shared = 0;
        if (previous) {
            size_t most = length < previousLength ? length : previousLength;
            while (shared < most && word[shared] == previous[shared])
                shared++;
        }
        sharedPrefix[line] = (unsigned char)shared;
        previous = word;
        previousLength = length;

        *groupLines[length]++ = line;
        copyShort(groupWords[length], word, length);
        groupWords[length] += length;
    }
    theIndex.lineCount = lineCount;
    theIndex.blockSize = total;
    theIndex.storeLines = wordStore->lines;
    theIndex.wordLength = wordLength;
    theIndex.sharedPrefix = sharedPrefix;
    searchIndex = &theIndex;
    return 0;
}
