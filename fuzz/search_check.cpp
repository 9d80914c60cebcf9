// SPDX-License-Identifier: GPL-3.0-or-later
// vezedGeriou over a fuzzed word list (fuzz_checks.h).
#include "fuzz_checks.h"
#include "fuzz_support.h"

#include "vezed.h"
#include "winshim.h"

#include <string.h>

#include <string>
#include <vector>

const char *fuzzCheckSearch(const uint8_t *data, size_t size)
{
    static const uint8_t nothing[1] = {0};
    if (size == 0)
        data = nothing; // an empty input may come without an address
    const uint8_t *nul = (const uint8_t *)memchr(data, 0, size);
    size_t patternLength = nul ? (size_t)(nul - data) : size;
    std::string pattern((const char *)data, patternLength);
    std::string text = nul ? std::string((const char *)nul + 1, size - patternLength - 1) : std::string();

    long liveBefore = winshimLiveGlobalBlocks();
    std::string path = fuzzFilePath("vezed.dat");
    std::vector<uint8_t> archive = fuzzStoredArchive(text);
    if (!fuzzWriteFile(path, archive.data(), archive.size()))
        return "cannot write the word list archive";
    fuzzLoadStore();
    const char *broken = fuzzCompareSearch(pattern, text, true);
    // The same search again: nothing of the first may carry over.
    if (!broken)
        broken = fuzzCompareSearch(pattern, text, true);
    vezedExit();
    if (!broken && winshimLiveGlobalBlocks() != liveBefore)
        broken = "global blocks left after vezedExit";
    return broken;
}
