// SPDX-License-Identifier: GPL-3.0-or-later
// Each word of the fill looked up in the list, in any case, for its gloss.
#include "fill_glosses.h"

#include "candidates.h"
#include "word_scores.h"

namespace {

struct BestGloss {
    WordList *list;
    int score = -1;
    const char *gloss = nullptr;
};

// Keeps the gloss of the best scored spelling; of spellings with the same
// score, the first that has one. A lower scored spelling (a name beside a
// common word) does not lend its gloss.
int32_t keepBestGloss(const char *, uint32_t, uint32_t line, void *context)
{
    BestGloss *best = (BestGloss *)context;
    const char *gloss = wordGloss(best->list, line);
    int score = wordScore(best->list, line);
    if (score > best->score) {
        best->score = score;
        best->gloss = nullptr;
    }
    if (score == best->score && !best->gloss && gloss && *gloss)
        best->gloss = gloss;
    return 0;
}

} // namespace

std::vector<std::string> fillGlosses(WordList *list, const FillGrid *grid, const FillWords *words, const FillLetters *letters,
                                     const std::vector<int32_t> *chosen)
{
    std::vector<std::string> glosses(grid->slots.size());
    if (wordGlossesLoad(list) != 0)
        return glosses;
    // The grid with every chosen word in its cells, so that each slot's
    // pattern spells its word.
    FillGrid filled = *grid;
    for (size_t slot = 0; slot < grid->slots.size(); slot++) {
        const FillSlot *s = &grid->slots[slot];
        if ((*chosen)[slot] < 0 || s->length > wordMaxLength)
            continue;
        const unsigned char *codes = &words->codes[s->length][(size_t)(*chosen)[slot] * s->length];
        for (int k = 0; k < s->length; k++)
            filled.cells[fillSlotCell(grid, s, k)] = words->letterByte[codes[k]];
    }
    for (size_t slot = 0; slot < grid->slots.size(); slot++) {
        if ((*chosen)[slot] < 0 || grid->slots[slot].length > wordMaxLength)
            continue;
        BestGloss best{list};
        searchCandidates(list, fillSlotPattern(&filled, (int)slot, letters).c_str(), keepBestGloss, &best);
        if (best.gloss)
            glosses[slot] = best.gloss;
    }
    return glosses;
}
