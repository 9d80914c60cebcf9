// SPDX-License-Identifier: GPL-3.0-or-later
// The library's three entry points: vezedInit loads the word list from
// vezed.dat beside the program, vezedGeriou searches it and shows the answer
// in a message box, vezedExit releases it.
#include "vezed.h"

#include "fast_search.h"
#include "pattern.h"
#include "search.h"
#include "winshim.h"
#include "word_store.h"

#include <stdlib.h>

namespace {

// The default handle's search state: with the word store and its index, the
// one record that the exported functions and the program's searches share.
SearchScratch *defaultScratch;

} // namespace

SearchScratch *searchDefaultScratch(void)
{
    if (!defaultScratch)
        defaultScratch = searchScratchCreate();
    return defaultScratch;
}

int32_t vezedInit(void)
{
    if (wordStore)
        vezedExit();
    wordStoreUnread = 1;
    if (wordStoreCreate() != 0)
        return 0;
    char path[WORD_STORE_PATH_SIZE];
    if (winshimFileBesideExecutable(WORD_STORE_FILE_NAME, path, sizeof path) == 0)
        wordStoreUnread = wordStoreLoad(path) != 0;
    return 0;
}

int32_t vezedGeriou(const char *pattern)
{
    if (wordStoreUnread)
        return searchReportUnreadList();
    if (!pattern)
        pattern = "";
    SearchProblem problem;
    CompiledPattern *compiled = searchCompilePattern(pattern, 0, &problem);
    if (!compiled) {
        // The engine's own line comes first, as its error hook writes it.
        if (problem.code == searchProblemMalformed)
            patternReportError(problem.patternError);
        return searchReportRefused(problem);
    }
    int32_t count = searchReport(compiled);
    free(compiled);
    return count;
}

int32_t vezedExit(void)
{
    wordStoreUnread = 0;
    wordStoreDestroy();
    return 0;
}
