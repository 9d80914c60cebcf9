// SPDX-License-Identifier: GPL-3.0-or-later
// The fill of a grid with words of the loaded store: the grid read, its
// fixed letters checked, every slot filled, and the grid and its words told.
#include "fill_main.h"

#include "breton_letters.h"
#include "codepage.h"
#include "fill_glosses.h"
#include "fill_grid.h"
#include "fill_jobs.h"
#include "fill_letters.h"
#include "fill_report.h"
#include "fill_solver.h"
#include "fill_words.h"
#include "formatted.h"
#include "puzzle_files.h"
#include "puzzle_text.h"
#include "translation.h"

#include "winshim.h"
#include "word_list.h"
#include "word_scores.h"

#include <cstdarg>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const char programName[] = "kroazer";

std::string secondsText(double seconds)
{
    char text[32];
    snprintf(text, sizeof text, seconds < 10 ? "%.2f s" : "%.0f s", seconds);
    return text;
}

// A slot as the messages name it: its number and direction, its fixed
// letters and dots, and each fixed letter that a slot crosses, with that
// slot: "3 down (K.Z..; fixed letters: K with 1 across, Z with 4 across)".
std::string slotWithPattern(const FillGrid *grid, int slot, const FillLetters *letters)
{
    const FillSlot *s = &grid->slots[slot];
    std::string fixed;
    for (int k = 0; k < s->length; k++) {
        int cell = fillSlotCell(grid, s, k);
        if (grid->cells[cell] == fillOpen)
            continue;
        int crossing = s->down ? grid->acrossSlot[cell] : grid->downSlot[cell];
        if (crossing < 0)
            continue; // the pattern shows it already
        std::string letter = utf8Of(fillShowLetter(letters, grid->cells[cell]));
        fixed += fixed.empty() ? "" : ", ";
        fixed += formatted(_("%s with %s"), letter.c_str(), fillSlotName(&grid->slots[crossing]).c_str());
    }
    std::string pattern = utf8Of(fillShowSlotPattern(grid, slot, letters));
    if (fixed.empty())
        return formatted("%s (%s)", fillSlotName(s).c_str(), pattern.c_str());
    return formatted(_("%s (%s; fixed letters: %s)"), fillSlotName(s).c_str(), pattern.c_str(), fixed.c_str());
}

int fixedSlot(const FillGrid *grid, int slot)
{
    const FillSlot *s = &grid->slots[slot];
    for (int k = 0; k < s->length; k++)
        if (grid->cells[fillSlotCell(grid, s, k)] == fillOpen)
            return 0;
    return 1;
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

// One message line: "kroazer: " and the formatted text.
__attribute__((format(printf, 1, 2))) std::string said(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = formattedList(format, arguments);
    va_end(arguments);
    return std::string(programName) + ": " + text + "\n";
}

// Fixed letters are checked before the search, each slot with one search
// that stops at its first word, so that a grid with no fill is told at
// once. fillFilled when the search may go on; else why not, in *err.
FillOutcome checkFixedLetters(const FillGrid *grid, const FillLetters *letters, const FillWordSource *source,
                              std::string *err)
{
    for (size_t slot = 0; slot < grid->slots.size(); slot++) {
        if (fixedSlot(grid, (int)slot) && !fillSlotHasWord(grid, (int)slot, letters, source)) {
            *err += said(_("malformed grid: %s is fixed as %s, which is not a word of the list"),
                         fillSlotName(&grid->slots[slot]).c_str(),
                         utf8Of(fillShowSlotPattern(grid, (int)slot, letters)).c_str());
            return fillRefused;
        }
    }
    int first = -1;
    int second = repeatedFixedWord(grid, &first);
    if (second >= 0) {
        *err += said(_("no fill: %s and %s are both fixed as %s, and no word may come twice"),
                     fillSlotName(&grid->slots[first]).c_str(), fillSlotName(&grid->slots[second]).c_str(),
                     utf8Of(fillShowSlotPattern(grid, first, letters)).c_str());
        return fillNotFilled;
    }
    for (size_t slot = 0; slot < grid->slots.size(); slot++) {
        if (hasFixedLetter(grid, (int)slot) && !fillSlotHasWord(grid, (int)slot, letters, source)) {
            *err += said(_("no fill: no word of the list fits %s"), slotWithPattern(grid, (int)slot, letters).c_str());
            return fillNotFilled;
        }
    }
    return fillFilled;
}

// How the fill is written out, and where its losses are told.
struct FillWriting {
    FillFormat format;
    bool gloss;
    WordList *list; /* where the glosses come from */
};

// The fill as written: as text, the grid, a blank line, its words (each
// with its gloss after a tab, asked for); else the file of the format, the
// glosses as its clues, with what the format cannot hold told on *err.
std::string shownFill(const FillGrid *grid, const FillWords *words, const FillLetters *letters,
                      const std::vector<int32_t> *chosen, const FillWriting *writing, std::string *err)
{
    std::vector<std::string> glosses;
    if (writing->gloss)
        glosses = fillGlosses(writing->list, grid, words, letters, chosen);
    const std::vector<std::string> *glossed = writing->gloss ? &glosses : nullptr;
    Puzzle puzzle = fillPuzzleOf(grid, words, letters, chosen, glossed);
    if (writing->format == fillFormatText)
        return puzzleWriteText(puzzle) + "\n" + utf8Of(fillShowWordList(grid, words, letters, chosen, glossed));
    const char *format = writing->format == fillFormatPuz ? "puz" : "ipuz";
    for (const PuzzleNote &loss : puzzleLosses(puzzle, format))
        *err += said(_("the .%s file cannot hold all of the fill: %s"), format, loss.detail.c_str());
    return puzzleWrite(puzzle, format);
}

// What the search found, as the command tells it: the fill on *out, or
// why there is none on *err (with the best partial fill on *out when the
// search was cut short).
FillOutcome reportResult(const FillGrid *grid, const FillWords *words, const FillLetters *letters,
                         const FillSearchResult *search, bool interrupted, const FillWriting *writing,
                         std::string *out, std::string *err)
{
    const FillResult *result = &search->fill;
    if (result->status == fillSolved) {
        *out += shownFill(grid, words, letters, &result->words, writing, err);
        return fillFilled;
    }
    if (result->status == fillNoFill && result->emptySlot >= 0) {
        *err += said(_("no fill: no word of the list fits %s"), slotWithPattern(grid, result->emptySlot, letters).c_str());
        return fillNotFilled;
    }
    std::string hardest;
    if (result->hardestSlot >= 0)
        hardest = formatted(ngettext("; the hardest slot was %s, with %ld dead end",
                                     "; the hardest slot was %s, with %ld dead ends", (unsigned long)result->hardestDeadEnds),
                            slotWithPattern(grid, result->hardestSlot, letters).c_str(), result->hardestDeadEnds);
    std::string work = secondsText(result->seconds);
    if (result->status == fillNoFill) {
        *err += said(ngettext("no fill exists (proved in %s, %ld backtrack)%s", "no fill exists (proved in %s, %ld backtracks)%s",
                              (unsigned long)search->backtracks),
                     work.c_str(), search->backtracks, hardest.c_str());
        return fillNotFilled;
    }
    int filled = 0;
    for (int32_t word : result->words)
        filled += word >= 0;
    unsigned long backtracks = (unsigned long)search->backtracks;
    *err += said(interrupted ? ngettext("interrupted (%s, %ld backtrack)%s", "interrupted (%s, %ld backtracks)%s", backtracks)
                             : ngettext("no fill found in time (%s, %ld backtrack)%s",
                                        "no fill found in time (%s, %ld backtracks)%s", backtracks),
                 work.c_str(), search->backtracks, hardest.c_str());
    *err += said(ngettext("best partial fill: %d of %d slot", "best partial fill: %d of %d slots", grid->slots.size()),
                 filled, (int)grid->slots.size());
    *out += shownFill(grid, words, letters, &result->words, writing, err);
    return fillNotFilled;
}

} // namespace

FillOutcome fillRun(WordList *list, const std::string &gridText, const FillOptions *options, std::string *out,
                    std::string *err)
{
    FillLetters letters = {};
    if (options->joinedLetters && fillJoinLetters(list, &letters)) {
        *err += said("%s", _(bretonLettersRefusedText));
        return fillRefused;
    }
    FillGrid grid;
    std::string error;
    if (fillReadGrid(gridText, &letters, &grid, &error)) {
        *err += said(_("malformed grid: %s"), error.c_str());
        return fillRefused;
    }
    if (wordListCount(list) == 0) {
        *err += said("%s", _("the word list is missing or empty: no grid can be filled"));
        return fillRefused;
    }
    // The user's words: the default file when there is one, then the one named.
    char defaultWords[1024];
    if (options->userWords && userWordsDefaultPath(defaultWords, sizeof defaultWords) == 0) {
        FILE *present = fopen(defaultWords, "rb");
        if (present) {
            fclose(present);
            userWordsLoad(list, defaultWords);
        }
    }
    if (options->wordsFile && userWordsLoad(list, options->wordsFile) < 0)
        return fillRefused;
    FillWordSource source = fillStoreSource(list, options->minScore);

    FillOutcome checked = checkFixedLetters(&grid, &letters, &source, err);
    if (checked != fillFilled)
        return checked;

    std::unique_ptr<FillWords> words(new FillWords);
    std::vector<std::vector<int32_t>> candidates(grid.slots.size());
    int failed = fillLoadWords(&grid, &letters, &source, words.get());
    for (size_t slot = 0; slot < grid.slots.size() && !failed; slot++)
        failed = fillSlotCandidates(&grid, (int)slot, &letters, &source, words.get(), &candidates[slot]);
    if (failed) {
        *err += said("%s", _("the word list could not be searched"));
        return fillRefused;
    }

    FillSearchResult search;
    fillSearch(&grid, words.get(), &candidates, &options->search, &search);
    bool interrupted = options->search.interrupted && *options->search.interrupted;
    FillWriting writing = {options->format, options->gloss != 0, list};
    FillOutcome outcome = reportResult(&grid, words.get(), &letters, &search, interrupted, &writing, out, err);
    if (search.fill.status == fillSolved) {
        *err += fillShowScores(&grid, words.get(), &letters, &search.fill.words);
        if (search.improvingStopped)
            *err += said("%s", interrupted ? _("interrupted while looking for better words: the best fill so far is shown")
                                           : _("out of time while looking for better words: the best fill so far is shown"));
    }
    return outcome;
}
