// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as vezed.dat (fuzz_checks.h).
#include "fuzz_checks.h"
#include "fuzz_support.h"

#include "archive.h"
#include "vezed.h"
#include "winshim.h"
#include "word_store.h"

#include <string.h>

#include <string>

namespace {

// A few searches over what was loaded, as long as the list is small enough
// for every input to stay quick.
const char *const searches[] = {"", ".*", "[^a]*", "a.*", "..", "(a|b)*c"};
const uint32_t searchedLinesAtMost = 4000;

// The lines of text as the store must index them: each runs up to and
// including its line feed; bytes after the last line feed make one more.
const char *checkLineTable(const unsigned char *text, uint32_t size)
{
    if (!wordStore)
        return "no store after vezedInit";
    uint32_t count = 0;
    for (uint32_t at = 0; at < size; count++) {
        const void *lineFeed = memchr(text + at, '\n', size - at);
        at = lineFeed ? (uint32_t)((const unsigned char *)lineFeed - text) + 1 : size;
    }
    if (wordStore->count != count)
        return "line count differs from the text's";
    if (count == 0)
        return nullptr;
    unsigned char **lines = wordStore->lines;
    if ((uint32_t)(lines[count] - lines[0]) != size || memcmp(lines[0], text, size) != 0)
        return "store text differs from the archive's entry";
    for (uint32_t line = 0; line < count; line++) {
        if (lines[line + 1] <= lines[line])
            return "empty or backward line in the table";
        size_t length = (size_t)(lines[line + 1] - lines[line]);
        const void *lineFeed = memchr(lines[line], '\n', length);
        bool last = line + 1 == count;
        if (lineFeed && (const unsigned char *)lineFeed != lines[line + 1] - 1)
            return "a line holds a line feed before its end";
        if (!lineFeed && !last)
            return "a line other than the last ends without a line feed";
    }
    return nullptr;
}

} // namespace

const char *fuzzCheckArchive(const uint8_t *data, size_t size)
{
    std::string path = fuzzFilePath("vezed.dat");
    if (!fuzzWriteFile(path, data, size))
        return "cannot write the input as vezed.dat";
    long liveBefore = winshimLiveGlobalBlocks();

    // The entry as the reader hands it over, to compare the store with.
    unsigned char *entry = nullptr;
    uint32_t entrySize = 0;
    int32_t read = archiveReadEntry(path.c_str(), 0, &entry, &entrySize);
    if (read != 0 && (entry || entrySize))
        return "failed read left a block or a size";
    if (read == 0 && !entry && entrySize)
        return "size without a block";
    std::string text(entry ? (const char *)entry : "", entrySize);
    archiveFree(entry);
    if (winshimLiveGlobalBlocks() != liveBefore)
        return "the reader left a global block behind";

    fuzzLoadStore();
    const char *broken = checkLineTable((const unsigned char *)text.data(), (uint32_t)text.size());
    if (!broken && wordStore && wordStore->count <= searchedLinesAtMost) {
        for (const char *pattern : searches) {
            broken = fuzzCompareSearch(pattern, text, read == 0);
            if (broken)
                break;
        }
    }
    vezedExit();
    if (!broken && winshimLiveGlobalBlocks() != liveBefore)
        broken = "global blocks left after vezedExit";
    return broken;
}
