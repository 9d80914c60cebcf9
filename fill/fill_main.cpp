// The fill of a grid with words of the loaded store: the grid read, its
// fixed letters checked, every slot filled, and the grid and its words told.
#include "fill_main.h"

#include "breton_letters.h"
#include "fill_grid.h"
#include "fill_letters.h"
#include "fill_report.h"
#include "fill_solver.h"
#include "fill_words.h"

#include "vezed.h"
#include "winsvc.h"
#include "word_store.h"

#include <cstring>
#include <vector>

namespace {

const char programName[] = "kroazer";

std::string utf8Of(const std::string &cp1252)
{
    size_t size = winsvcCp1252ToUtf8(cp1252.c_str(), nullptr, 0) + 1;
    std::vector<char> text(size);
    winsvcCp1252ToUtf8(cp1252.c_str(), text.data(), size);
    return std::string(text.data());
}

std::string secondsText(double seconds)
{
    char text[32];
    snprintf(text, sizeof text, seconds < 10 ? "%.2f s" : "%.0f s", seconds);
    return text;
}

std::string slotWithPattern(const FillGrid *grid, int slot, const FillLetters *letters)
{
    return fillSlotName(&grid->slots[slot]) + " (" + utf8Of(fillShowSlotPattern(grid, slot, letters)) + ")";
}

int fixedSlot(const FillGrid *grid, int slot)
{
    const FillSlot *s = &grid->slots[slot];
    for (int k = 0; k < s->length; k++)
        if (grid->cells[fillSlotCell(grid, s, k)] == fillOpen)
            return 0;
    return 1;
}

struct ProgressTarget {
    FILE *out;
    int shown;
};

void showProgress(const FillProgress *progress, void *context)
{
    ProgressTarget *target = (ProgressTarget *)context;
    fprintf(target->out, "%s: %d of %d slots filled (best %d), %ld backtracks, %.0f s\n", programName,
            progress->filled, progress->slotCount, progress->bestFilled, progress->backtracks, progress->seconds);
    fflush(target->out);
    target->shown = 1;
}

// Two slots whose letters are all fixed to the same word: no fill can keep
// both. Returns the second one's index, or -1.
int repeatedFixedWord(const FillGrid *grid, int *first)
{
    for (size_t a = 0; a < grid->slots.size(); a++) {
        if (!fixedSlot(grid, (int)a))
            continue;
        for (size_t b = a + 1; b < grid->slots.size(); b++) {
            if (grid->slots[b].length != grid->slots[a].length || !fixedSlot(grid, (int)b))
                continue;
            int same = 1;
            for (int k = 0; k < grid->slots[a].length && same; k++)
                same = grid->cells[fillSlotCell(grid, &grid->slots[a], k)] ==
                       grid->cells[fillSlotCell(grid, &grid->slots[b], k)];
            if (same) {
                *first = (int)a;
                return (int)b;
            }
        }
    }
    return -1;
}

int hasFixedLetter(const FillGrid *grid, int slot)
{
    const FillSlot *s = &grid->slots[slot];
    for (int k = 0; k < s->length; k++)
        if (grid->cells[fillSlotCell(grid, s, k)] != fillOpen)
            return 1;
    return 0;
}

// ch and c'h as one cell each: the word list's lines are rewritten with one
// byte for each spelling of them, and the grid uses the same bytes.
int joinLetters(FillLetters *letters)
{
    if (!bretonLettersOn() && bretonLettersStart() != 0)
        return 1;
    const char *ch[3] = {"ch", "Ch", "CH"}, *cPrimeH[3] = {"c'h", "C'h", "C'H"};
    for (int k = 0; k < 3; k++) {
        char one[4], other[4];
        snprintf(one, sizeof one, "%s", ch[k]);
        snprintf(other, sizeof other, "%s", cPrimeH[k]);
        if (bretonLettersPattern(one) || bretonLettersPattern(other) || strlen(one) != 1 || strlen(other) != 1)
            return 1;
        letters->chVariants[k] = (unsigned char)one[0];
        letters->cPrimeHVariants[k] = (unsigned char)other[0];
    }
    letters->chByte = letters->chVariants[0];
    letters->cPrimeHByte = letters->cPrimeHVariants[0];
    return 0;
}

} // namespace

FillOutcome fillRun(const std::string &gridText, const FillOptions *options, std::string *out, std::string *err)
{
    const std::string prefix = std::string(programName) + ": ";
    FillLetters letters = {};
    if (options->joinedLetters && joinLetters(&letters)) {
        *err += prefix + "--lizherenno\xC3\xB9 needs a word list whose words hold no control character\n";
        return fillRefused;
    }

    FillGrid grid;
    std::string error;
    if (fillReadGrid(gridText, &letters, &grid, &error)) {
        *err += prefix + "malformed grid: " + error + "\n";
        return fillRefused;
    }
    if (!wordStore || wordStore->count == 0) {
        *err += prefix + "the word list is missing or empty: no grid can be filled\n";
        return fillRefused;
    }

    // Fixed letters are checked first, each slot with one search that stops
    // at its first word, so that a grid with no fill is told at once.
    for (size_t slot = 0; slot < grid.slots.size(); slot++) {
        if (fixedSlot(&grid, (int)slot) && !fillSlotHasWord(&grid, (int)slot, &letters)) {
            *err += prefix + "malformed grid: " + fillSlotName(&grid.slots[slot]) + " is fixed as " +
                    utf8Of(fillShowSlotPattern(&grid, (int)slot, &letters)) + ", which is not a word of the list\n";
            return fillRefused;
        }
    }
    int first = -1;
    int second = repeatedFixedWord(&grid, &first);
    if (second >= 0) {
        *err += prefix + "no fill: " + fillSlotName(&grid.slots[first]) + " and " +
                fillSlotName(&grid.slots[second]) + " are both fixed as " +
                utf8Of(fillShowSlotPattern(&grid, first, &letters)) + ", and no word may come twice\n";
        return fillNotFilled;
    }
    for (size_t slot = 0; slot < grid.slots.size(); slot++) {
        if (hasFixedLetter(&grid, (int)slot) && !fillSlotHasWord(&grid, (int)slot, &letters)) {
            *err += prefix + "no fill: no word of the list fits " + slotWithPattern(&grid, (int)slot, &letters) + "\n";
            return fillNotFilled;
        }
    }

    FillWords *words = new FillWords;
    std::vector<std::vector<int32_t>> candidates(grid.slots.size());
    int failed = fillLoadWords(&grid, &letters, words);
    for (size_t slot = 0; slot < grid.slots.size() && !failed; slot++)
        failed = fillSlotCandidates(&grid, (int)slot, &letters, words, &candidates[slot]);
    if (failed) {
        *err += prefix + "the word list could not be searched\n";
        delete words;
        return fillRefused;
    }

    ProgressTarget progress = {options->progress, 0};
    FillLimits limits = {};
    limits.seconds = options->seconds;
    limits.seed = options->seed;
    limits.interrupted = options->interrupted;
    limits.progressAfter = 1.0;
    limits.progress = options->progress ? showProgress : nullptr;
    limits.progressContext = &progress;
    FillResult result;
    fillSolve(&grid, words, &candidates, &limits, &result);

    FillOutcome status = fillFilled;
    std::string hardest;
    if (result.hardestSlot >= 0)
        hardest = "; the hardest slot was " + slotWithPattern(&grid, result.hardestSlot, &letters) + ", with " +
                  std::to_string(result.hardestDeadEnds) + " dead ends";
    std::string work = secondsText(result.seconds) + ", " + std::to_string(result.backtracks) + " backtracks";
    if (result.status == fillSolved) {
        *out += utf8Of(fillShowGrid(&grid, words, &letters, &result.words)) + "\n" +
                utf8Of(fillShowWordList(&grid, words, &letters, &result.words));
    } else if (result.status == fillNoFill && result.emptySlot >= 0) {
        *err += prefix + "no fill: no word of the list fits " +
                slotWithPattern(&grid, result.emptySlot, &letters) + "\n";
        status = fillNotFilled;
    } else if (result.status == fillNoFill) {
        *err += prefix + "no fill exists (proved in " + work + ")" + hardest + "\n";
        status = fillNotFilled;
    } else {
        int filled = 0;
        for (int32_t word : result.words)
            filled += word >= 0;
        int interrupted = options->interrupted && *options->interrupted;
        *err += prefix + (interrupted ? "interrupted" : "no fill found in time") + " (" + work + ")" + hardest +
                "\n" + prefix + "best partial fill: " + std::to_string(filled) + " of " +
                std::to_string(grid.slots.size()) + " slots\n";
        *out += utf8Of(fillShowGrid(&grid, words, &letters, &result.words)) + "\n" +
                utf8Of(fillShowWordList(&grid, words, &letters, &result.words));
        status = fillNotFilled;
    }
    delete words;
    return status;
}
