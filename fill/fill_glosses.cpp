// SPDX-License-Identifier: GPL-3.0-or-later
// Each word of the fill looked up in the list, in any case, for its gloss.
#include "fill_glosses.h"

#include "candidates.h"
#include "word_scores.h"

namespace {

struct BestGloss {
    int score = -1;
    const char *gloss = nullptr;
};

int32_t keepBestGloss(const char *, uint32_t, uint32_t line, void *context)
{
    BestGloss *best = (BestGloss *)context;
    const char *gloss = wordGloss(line);
    int score = wordScore(line);
    if (gloss && *gloss && score > best->score) {
        best->score = score;
        best->gloss = gloss;
    }
    return 0;
}

} // namespace

std::vector<std::string> fillGlosses(const FillGrid *grid, const FillWords *words, const FillLetters *letters,
                                     const std::vector<int32_t> *chosen)
{
    std::vector<std::string> glosses(grid->slots.size());
    if (wordGlossesLoad() != 0)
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
        BestGloss best;
        searchCandidates(fillSlotPattern(&filled, (int)slot, letters).c_str(), keepBestGloss, &best);
        if (best.gloss)
            glosses[slot] = best.gloss;
    }
    return glosses;
}
