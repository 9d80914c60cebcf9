// SPDX-License-Identifier: GPL-3.0-or-later
// The filled grid as a puzzle, and its word list as text.
#include "fill_report.h"

#include "codepage.h"
#include "translation.h"

#include <cstdio>

#include <algorithm>

// The codes of all words of one length lie end to end, so a word starts at its index times the
// length: word 3 of length 5 begins at code 15. The index must not be negative; callers skip
// unfilled slots first. The result is Windows-1252 and can be longer than the slot, since a joined
// ch or c'h is one code but shows as several characters.
std::string fillShowWord(const FillWords *words, const FillLetters *letters, int length, int32_t word)
{
    std::string shown;
    const unsigned char *codes = &words->codes[length][(size_t)word * length];
    for (int k = 0; k < length; k++)
        shown += fillShowLetter(letters, words->letterByte[codes[k]]);
    return shown;
}

namespace {

// Each cell as shown: '#', '.', or its letter (of a chosen word, else the
// fixed one) in capitals, CH and C'H written out; Windows-1252.
std::vector<std::string> filledCells(const FillGrid *grid, const FillWords *words, const FillLetters *letters,
                                     const std::vector<int32_t> *chosen)
{
    std::vector<std::string> cells(grid->cells.size());
    for (size_t cell = 0; cell < grid->cells.size(); cell++) {
        unsigned char content = grid->cells[cell];
        // Blocks and open cells keep their own byte; a fixed letter is shown even where no slot
        // through it has a word.
        cells[cell] = content == fillBlock || content == fillOpen ? std::string(1, (char)content)
                                                                  : fillShowLetter(letters, content);
    }
    // Chosen words are written over the grid's own content. A slot without a word (negative index)
    // is skipped, so in a partial fill its cells keep a dot, a fixed letter or the letter of a
    // crossing word.
    for (size_t slot = 0; slot < grid->slots.size(); slot++) {
        int32_t word = (*chosen)[slot];
        if (word < 0)
            continue;
        const FillSlot *s = &grid->slots[slot];
        const unsigned char *codes = &words->codes[s->length][(size_t)word * s->length];
        for (int k = 0; k < s->length; k++)
            cells[fillSlotCell(grid, s, k)] = fillShowLetter(letters, words->letterByte[codes[k]]);
    }
    return cells;
}

} // namespace

// One line per filled slot, in slot order. The glosses, when given, are indexed by slot, not by
// line, so skipped slots don't shift them. Nothing is converted here: fillRun's path turns the
// whole text into UTF-8 at once, and converting a gloss earlier would encode it twice.
std::string fillShowWordList(const FillGrid *grid, const FillWords *words, const FillLetters *letters,
                             const std::vector<int32_t> *chosen, const std::vector<std::string> *glosses)
{
    std::string text;
    for (size_t slot = 0; slot < grid->slots.size(); slot++) {
        int32_t word = (*chosen)[slot];
        if (word < 0)
            continue;
        const FillSlot *s = &grid->slots[slot];
        text += fillSlotName(s) + " " + fillShowWord(words, letters, s->length, word);
        if (glosses && !(*glosses)[slot].empty())
            text += "\t" + (*glosses)[slot];
        text += "\n";
    }
    return text;
}

// Unlike the word list, the puzzle holds UTF-8, so each cell and gloss is converted on its own.
Puzzle fillPuzzleOf(const FillGrid *grid, const FillWords *words, const FillLetters *letters,
                    const std::vector<int32_t> *chosen, const std::vector<std::string> *glosses)
{
    Puzzle puzzle;
    puzzle.width = grid->columns;
    puzzle.height = grid->rows;
    // An open cell becomes an empty string, while a block stays "#".
    for (const std::string &cell : filledCells(grid, words, letters, chosen))
        puzzle.cells.push_back(cell == "." ? "" : utf8Of(cell));
    // With null glosses the loop ends at once and the puzzle gets no clues.
    for (size_t slot = 0; glosses && slot < grid->slots.size(); slot++) {
        const FillSlot *s = &grid->slots[slot];
        if (!(*glosses)[slot].empty())
            puzzle.clues.push_back({s->down != 0, s->number, utf8Of((*glosses)[slot])});
    }
    return puzzle;
}

// Reads only the grid, never the chosen words, so it can serve messages made before the search has
// run.
std::string fillShowSlotPattern(const FillGrid *grid, int slot, const FillLetters *letters)
{
    const FillSlot *s = &grid->slots[slot];
    std::string shown;
    for (int k = 0; k < s->length; k++) {
        unsigned char content = grid->cells[fillSlotCell(grid, s, k)];
        shown += content == fillOpen ? std::string(".") : fillShowLetter(letters, content);
    }
    return shown;
}

// Gives two lines, or an empty string when no slot has a word.
std::string fillShowScores(const FillGrid *grid, const FillWords *words, const FillLetters *letters,
                           const std::vector<int32_t> *chosen)
{
    std::vector<std::pair<int, size_t>> scored; // score, slot
    long sum = 0;
    for (size_t slot = 0; slot < grid->slots.size(); slot++) {
        int n = grid->slots[slot].length;
        // This test must come before the score is read: a negative index cast to size_t would be
        // huge.
        if ((*chosen)[slot] < 0 || n > wordMaxLength)
            continue;
        int score = words->scores[n][(size_t)(*chosen)[slot]];
        scored.push_back({score, slot});
        sum += score;
    }
    if (scored.empty())
        return "";
    // Only scores are compared, and the stable sort leaves equal ones in slot order, so the same
    // fill gives the same text.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const std::pair<int, size_t> &a, const std::pair<int, size_t> &b) { return a.first < b.first; });
    char average[64];
    // Scores 3, 5 and 5 give 13 / 3, shown as 4.33. The divisor is not zero, as the empty case has
    // returned.
    std::snprintf(average, sizeof average, "%.2f", (double)sum / (double)scored.size());
    char head[256];
    std::snprintf(head, sizeof head,
                  ngettext("average score %s over %d word; the lowest:", "average score %s over %d words; the lowest:",
                           (unsigned long)scored.size()),
                  average, (int)scored.size());
    std::string text = std::string("kroazer: ") + head;
    for (size_t k = 0; k < scored.size() && k < 5; k++) {
        const FillSlot *s = &grid->slots[scored[k].second];
        std::string word = utf8Of(fillShowWord(words, letters, s->length, (*chosen)[scored[k].second]));
        text += std::string(k ? "," : "") + " " + word + " " + std::to_string(scored[k].first) + " (" +
                fillSlotName(s) + ")";
    }
    text += "\n";
    // The words below the floor of the common ones, in slot order: those a
    // setter may find hard to clue.
    std::string rare;
    int below = 0;
    for (size_t slot = 0; slot < grid->slots.size(); slot++) {
        int n = grid->slots[slot].length;
        if ((*chosen)[slot] < 0 || n > wordMaxLength || words->scores[n][(size_t)(*chosen)[slot]] >= fillCommonScore)
            continue;
        const FillSlot *s = &grid->slots[slot];
        std::string word = utf8Of(fillShowWord(words, letters, n, (*chosen)[slot]));
        // The counter is raised after its test, so the first word gets no comma and the total is
        // ready for the plural below.
        rare += std::string(below++ ? "," : "") + " " + word + " " +
                std::to_string(words->scores[n][(size_t)(*chosen)[slot]]) + " (" + fillSlotName(s) + ")";
    }
    char tail[256];
    if (below == 0)
        std::snprintf(tail, sizeof tail, _("every word is a common one (score %d or more)"), (int)fillCommonScore);
    else
        std::snprintf(tail, sizeof tail,
                      ngettext("%d word below the common ones (score %d):", "%d words below the common ones (score %d):",
                               (unsigned long)below),
                      below, (int)fillCommonScore);
    // When no word is below the floor, rare is empty and adds nothing after the tail.
    return text + "kroazer: " + tail + rare + "\n";
}
