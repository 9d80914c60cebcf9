// SPDX-License-Identifier: GPL-3.0-or-later
// The search index, made part by part as searches need it; each part is a
// block of its own, kept until the store changes or goes.
#include "search_index.h"

#include "archive.h"
#include "word_list_state.h"

#include <string.h>

namespace {

// Rounds up to a multiple of 8, so that what follows in a block starts on an eight-byte boundary:
// 13 gives 16, and 16 stays 16.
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
    // The test is strict so that the tail copy below has the last eight bytes to do. For 13 bytes
    // the loop copies bytes 0 to 7 and the tail bytes 5 to 12; for 8 bytes the loop does nothing.
    for (size_t i = 0; i + 8 < length; i += 8) {
        memcpy(&chunk, from + i, 8);
        memcpy(to + i, &chunk, 8);
    }
    memcpy(&chunk, from + length - 8, 8);
    memcpy(to + length - 8, &chunk, 8);
}

// The length of line's word, or indexNoWord. Without a NUL anywhere in the
// text a word is its line without the line end.
size_t wordLengthOf(unsigned char *const *lines, uint32_t line, int anyNul)
{
    // A line ends where the next one starts, so the table needs count + 1 entries, the last one
    // pointing to the end of the text.
    const unsigned char *start = lines[line], *end = lines[line + 1];
    size_t length = anyNul ? lineWordLength(start, end) : lineTextLength(start, end);
    return length <= wordMaxLength ? length : (size_t)indexNoWord;
}

int holdsNul(unsigned char *const *lines, uint32_t count)
{
    // One pass over the whole text, which has to be contiguous from lines[0] to lines[count],
    // spares a NUL search in each line later.
    return memchr(lines[0], '\0', (size_t)(lines[count] - lines[0])) != nullptr;
}

} // namespace

// Works out every line's length anew and compares it with the given tables, 1 when both agree. The
// tables have the shape that searchIndexLendLengths takes.
int searchIndexLengthsFit(unsigned char *const *lines, uint32_t count, const unsigned char *wordLength,
                          const uint32_t *groupCounts)
{
    uint32_t counted[wordMaxLength + 1] = {};
    // With no lines the table is not read, and the tables fit when every group count is 0.
    int anyNul = count && holdsNul(lines, count);
    for (uint32_t line = 0; line < count; line++) {
        size_t length = wordLengthOf(lines, line, anyNul);
        if (wordLength[line] != length)
            return 0;
        if (length != indexNoWord)
            counted[length]++;
    }
    return memcmp(counted, groupCounts, sizeof counted) == 0;
}

// Frees the index's own blocks; lent tables are not freed, just forgotten with the reset.
void searchIndexRelease(SearchIndex *index)
{
    archiveFree(index->lengthsBlock);
    archiveFree(index->lengthBytes);
    archiveFree(index->prefixBlock);
    for (unsigned char *block : index->groupBlocks)
        archiveFree(block);
    *index = SearchIndex();
}

// Keeps the pointers without copying, so the tables must outlive their use by the index. Lend them
// after searchIndexBuild, which releases the index first, and before searchIndexLengths, which
// does not look at them again once wordLength is set.
void searchIndexLendLengths(SearchIndex *index, const unsigned char *wordLength, const uint32_t *groupCounts)
{
    index->lentLengths = wordLength;
    index->lentCounts = groupCounts;
}

// Notes the line table and allocates nothing. The table and its text must stay in place, since the
// parts made later read them.
int32_t searchIndexBuild(SearchIndex *index, unsigned char *const *lines, uint32_t count)
{
    searchIndexRelease(index);
    if (!lines || count == 0)
        return 1;
    index->lineCount = count;
    index->storeLines = lines;
    index->built = true;
    return 0;
}

int32_t searchIndexLengths(SearchIndex *index)
{
    if (!index->built)
        return 1;
    if (index->wordLength)
        return 0;
    uint32_t lineCount = index->lineCount;
    unsigned char *wordLength = nullptr;
    if (index->lentLengths) {
        for (int length = 0; length <= wordMaxLength; length++)
            index->groups[length].count = index->lentCounts[length];
    } else {
        unsigned char *const *storeLines = index->storeLines;
        int anyNul = holdsNul(storeLines, lineCount);
        // Lengths first, in a block of their own until the largest group is known.
        wordLength = (unsigned char *)archiveAlloc(roundUp(lineCount));
        // No count has been touched yet, so a later call can start over.
        if (!wordLength)
            return 1;
        for (uint32_t line = 0; line < lineCount; line++) {
            size_t length = wordLengthOf(storeLines, line, anyNul);
            wordLength[line] = (unsigned char)length;
            if (length != indexNoWord)
                index->groups[length].count++;
        }
    }
    uint32_t largest = 0;
    for (const LengthGroup &group : index->groups)
        if (group.count > largest)
            largest = group.count;
    // One bit a line, in whole 64-bit words: 100 lines take two words, 16 bytes. The marks come
    // first, which keeps them and the survivors behind them aligned.
    size_t marksSize = ((size_t)lineCount + 63) / 64 * sizeof(uint64_t);
    size_t size = marksSize + (size_t)largest * sizeof(uint32_t);
    unsigned char *lengthsBlock = (unsigned char *)archiveAlloc(size);
    if (!lengthsBlock) {
        archiveFree(wordLength);
        // The counting above adds to these counts, so they must be back at 0 before another try.
        for (LengthGroup &group : index->groups)
            group.count = 0;
        return 1;
    }
    memset(lengthsBlock, 0, marksSize);
    index->lineMarks = (uint64_t *)lengthsBlock;
    index->survivors = (uint32_t *)(lengthsBlock + marksSize);
    index->lengthsBlock = lengthsBlock;
    index->lengthBytes = wordLength;
    // A set wordLength is the sign that this part is done, so it is set when nothing can fail any
    // more.
    index->wordLength = wordLength ? wordLength : index->lentLengths;
    index->blockSize += size + (wordLength ? roundUp(lineCount) : 0);
    return 0;
}

// Stores for each line how many leading bytes its word shares with the word of the line before:
// "barad" after "bara" gets 4.
int32_t searchIndexSharedPrefixes(SearchIndex *index)
{
    if (searchIndexLengths(index) != 0)
        return 1;
    if (index->sharedPrefix)
        return 0;
    uint32_t lineCount = index->lineCount;
    unsigned char *prefixBlock = (unsigned char *)archiveAlloc(roundUp(lineCount));
    if (!prefixBlock)
        return 1;
    const unsigned char *previous = nullptr;
    size_t previousLength = 0;
    for (uint32_t line = 0; line < lineCount; line++) {
        size_t length = index->wordLength[line];
        if (length == indexNoWord) {
            prefixBlock[line] = 0;
            // A line without a word breaks the chain: the next word shares 0 bytes.
            previous = nullptr;
            continue;
        }
        const unsigned char *word = index->storeLines[line];
        size_t shared = 0;
        if (previous) {
            size_t most = length < previousLength ? length : previousLength;
            while (shared < most && word[shared] == previous[shared])
                shared++;
        }
        prefixBlock[line] = (unsigned char)shared;
        previous = word;
        previousLength = length;
    }
    index->prefixBlock = prefixBlock;
    index->sharedPrefix = prefixBlock;
    index->blockSize += roundUp(lineCount);
    return 0;
}

// Works in two passes: a block for each missing group first, then one walk over the lines that
// fills them all. Groups made by earlier calls are left alone.
int32_t searchIndexGroups(SearchIndex *index, const uint8_t *needed)
{
    unsigned char **groupBlocks = index->groupBlocks;
    if (searchIndexLengths(index) != 0)
        return 1;
    uint8_t missing[wordMaxLength + 1] = {};
    int anyMissing = 0;
    uint32_t *lines[wordMaxLength + 1];
    unsigned char *words[wordMaxLength + 1];
    for (int length = 0; length <= wordMaxLength; length++) {
        LengthGroup *group = &index->groups[length];
        if (!needed[length] || group->lines || group->count == 0)
            continue;
        // Line numbers first, then the words packed without gaps. Three words of 5 bytes take 12
        // bytes of numbers, rounded to 16, and 15 of letters: 31 in all, the words at byte 16.
        size_t linesSize = roundUp((size_t)group->count * sizeof(uint32_t));
        size_t size = linesSize + (size_t)group->count * (size_t)length;
        groupBlocks[length] = (unsigned char *)archiveAlloc(size);
        if (!groupBlocks[length]) {
            // Gives back the blocks of this call alone; groups finished earlier stay usable.
            for (int made = 0; made < length; made++)
                if (missing[made]) {
                    archiveFree(groupBlocks[made]);
                    groupBlocks[made] = nullptr;
                }
            return 1;
        }
        index->blockSize += size;
        // These two are write positions that move on with each word, which is why the last loop
        // takes the group's pointers from the block again.
        lines[length] = (uint32_t *)groupBlocks[length];
        words[length] = groupBlocks[length] + linesSize;
        missing[length] = 1;
        anyMissing = 1;
    }
    if (!anyMissing)
        return 0;
    const unsigned char *wordLength = index->wordLength;
    unsigned char *const *storeLines = index->storeLines;
    for (uint32_t line = 0; line < index->lineCount; line++) {
        size_t length = wordLength[line];
        // The indexNoWord test has to come first, as missing has no entry for that value.
        if (length == indexNoWord || !missing[length])
            continue;
        *lines[length]++ = line;
        copyShort(words[length], storeLines[line], length);
        words[length] += length;
    }
    for (int length = 0; length <= wordMaxLength; length++) {
        if (!missing[length])
            continue;
        LengthGroup *group = &index->groups[length];
        size_t linesSize = roundUp((size_t)group->count * sizeof(uint32_t));
        // Set after the filling, since a group with lines counts as made.
        group->lines = (const uint32_t *)groupBlocks[length];
        group->words = groupBlocks[length] + linesSize;
    }
    return 0;
}

int32_t wordListMakeGroups(WordList *list, const uint8_t *needed)
{
    // An index that was not built, as for a list without lines, gives wordListNoMemory too.
    return searchIndexGroups(&list->index, needed) == 0 ? wordListOk : wordListNoMemory;
}

int32_t wordListMakeIndex(WordList *list, const uint8_t *needed)
{
    SearchIndex *index = &list->index;
    if (searchIndexLengths(index) != 0 || searchIndexGroups(index, needed) != 0 ||
        searchIndexSharedPrefixes(index) != 0)
        return wordListNoMemory;
    return wordListOk;
}

const LengthGroup *wordListGroup(const WordList *list, int length)
{
    if (!list->index.built || length < 0 || length > wordMaxLength)
        return nullptr;
    const LengthGroup *group = &list->index.groups[length];
    // A length that no word has gives its group with count 0 and null lines, not null; null is for
    // a group that has words but no block yet.
    return group->count && !group->lines ? nullptr : group;
}
