// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as vezed.dat (fuzz_checks.h).
#include "default_list.h"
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
    const char *broken = fuzzCheckLineTable(text);
    if (!broken && defaultStore() && defaultStore()->count <= searchedLinesAtMost) {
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
