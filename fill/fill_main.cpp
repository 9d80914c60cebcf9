// kroazer --fill FILE: reads the grid, loads the word list, fills every slot
// and prints the grid and its words.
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

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

const char fillUsage[] =
    "Filling a grid:\n"
    "  kroazer --fill FILE [--seed N] [--seconds N] [--lizherenno\xC3\xB9]\n"
    "\n"
    "  --fill FILE    fill the crossword grid in FILE ('-': standard input)\n"
    "  --seed N       which fill to give among the possible ones (default 1);\n"
    "                 the same seed gives the same fill\n"
    "  --seconds N    give up after N seconds (default 60; 0: never)\n"
    "  --lizherenno\xC3\xB9  ch and c'h fill one cell each, as one letter: words of\n"
    "                 the list written with c'h count (c'hoari fills 5 cells),\n"
    "                 and the grid may hold CH and C'H as fixed cells\n"
    "\n"
    "The grid is text, one row a line, all rows of the same length: '#' a block,\n"
    "'.' an open cell, a letter a fixed cell. Blank lines and lines beginning\n"
    "with ';' are skipped. Every run of two or more cells across or down gets a\n"
    "word of the list that fits its fixed letters, and no word comes twice.\n"
    "Grid words are the words of the list made only of letters (no hyphen or\n"
    "apostrophe), with a vowel, not written all in capitals (no abbreviations,\n"
    "acronyms or Roman numerals); case does not count and the fill is written\n"
    "in capitals. It prints the filled grid, a blank line, then the words:\n"
    "number, across or down, word.\n"
    "Exit status: 0 when filled, 1 for a malformed grid, 3 when no fill exists\n"
    "or none was found in time (Ctrl+C also stops, showing the best partial\n"
    "fill).\n";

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

int fillRun(const std::string &gridText, const FillOptions *options, std::string *out, std::string *err)
{
    const std::string prefix = std::string(programName) + ": ";
    FillLetters letters = {};
    if (options->joinedLetters && joinLetters(&letters)) {
        *err += prefix + "--lizherenno\xC3\xB9 needs a word list whose words hold no control character\n";
        return fillExitMalformed;
    }

    FillGrid grid;
    std::string error;
    if (fillReadGrid(gridText, &letters, &grid, &error)) {
        *err += prefix + "malformed grid: " + error + "\n";
        return fillExitMalformed;
    }
    if (!wordStore || wordStore->count == 0) {
        *err += prefix + "the word list is missing or empty: no grid can be filled\n";
        return fillExitMalformed;
    }

    // Fixed letters are checked first, each slot with one search that stops
    // at its first word, so that a grid with no fill is told at once.
    for (size_t slot = 0; slot < grid.slots.size(); slot++) {
        if (fixedSlot(&grid, (int)slot) && !fillSlotHasWord(&grid, (int)slot, &letters)) {
            *err += prefix + "malformed grid: " + fillSlotName(&grid.slots[slot]) + " is fixed as " +
                    utf8Of(fillShowSlotPattern(&grid, (int)slot, &letters)) + ", which is not a word of the list\n";
            return fillExitMalformed;
        }
    }
    int first = -1;
    int second = repeatedFixedWord(&grid, &first);
    if (second >= 0) {
        *err += prefix + "no fill: " + fillSlotName(&grid.slots[first]) + " and " +
                fillSlotName(&grid.slots[second]) + " are both fixed as " +
                utf8Of(fillShowSlotPattern(&grid, first, &letters)) + ", and no word may come twice\n";
        return fillExitNoFill;
    }
    for (size_t slot = 0; slot < grid.slots.size(); slot++) {
        if (hasFixedLetter(&grid, (int)slot) && !fillSlotHasWord(&grid, (int)slot, &letters)) {
            *err += prefix + "no fill: no word of the list fits " + slotWithPattern(&grid, (int)slot, &letters) + "\n";
            return fillExitNoFill;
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
        return fillExitMalformed;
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

    int status = fillExitFilled;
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
        status = fillExitNoFill;
    } else if (result.status == fillNoFill) {
        *err += prefix + "no fill exists (proved in " + work + ")" + hardest + "\n";
        status = fillExitNoFill;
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
        status = fillExitNoFill;
    }
    delete words;
    return status;
}

namespace {

volatile sig_atomic_t interruptedFlag = 0;

void onInterrupt(int) { interruptedFlag = 1; }

int readAll(FILE *file, std::string *text)
{
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        text->append(buffer, got);
    return ferror(file) ? 1 : 0;
}

// A whole number for an option; 0 when it is not one.
int parseNumber(const char *text, double low, double high, double *value)
{
    char *end = nullptr;
    errno = 0;
    double parsed = strtod(text, &end);
    if (!*text || *end || errno || parsed < low || parsed > high)
        return 0;
    *value = parsed;
    return 1;
}

} // namespace

int fillRequested(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--"))
            return 0;
        if (!strcmp(argv[i], "--fill"))
            return 1;
    }
    return 0;
}

int fillMain(int argc, char **argv)
{
    const char *file = nullptr;
    FillOptions options = {1, 60, 0, &interruptedFlag, stderr};
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        double number = 0;
        if (!strcmp(arg, "--fill") && value) {
            file = value;
            i++;
        } else if (!strcmp(arg, "--seed") && value && parseNumber(value, 0, 1e15, &number) &&
                   number == (double)(uint64_t)number) {
            options.seed = (uint64_t)number;
            i++;
        } else if (!strcmp(arg, "--seconds") && value && parseNumber(value, 0, 1e9, &number)) {
            options.seconds = number;
            i++;
        } else if (!strcmp(arg, "--lizherenno\xC3\xB9") || !strcmp(arg, "--lizherennou")) {
            options.joinedLetters = 1;
        } else if (!strcmp(arg, "--fill") || !strcmp(arg, "--seed") || !strcmp(arg, "--seconds")) {
            fprintf(stderr, "%s: %s needs %s\n", programName, arg,
                    !strcmp(arg, "--fill") ? "a grid file, or '-' for standard input"
                    : !strcmp(arg, "--seed") ? "a whole number" : "a number of seconds");
            return fillExitMalformed;
        } else {
            fprintf(stderr, "%s: '%s' cannot go with --fill (see kroazer --help)\n", programName, arg);
            return fillExitMalformed;
        }
    }
    if (!file) {
        fprintf(stderr, "%s: --fill needs a grid file, or '-' for standard input\n", programName);
        return fillExitMalformed;
    }

    std::string text;
    FILE *in = strcmp(file, "-") ? fopen(file, "rb") : stdin;
    if (!in || readAll(in, &text)) {
        fprintf(stderr, "%s: cannot read the grid %s: %s\n", programName, file, strerror(errno));
        if (in && in != stdin)
            fclose(in);
        return fillExitMalformed;
    }
    if (in != stdin)
        fclose(in);

    // signal() rather than sigaction(): Windows has only the former.
    void (*previous)(int) = signal(SIGINT, onInterrupt);

    vezedInit();
    std::string out, err;
    int status = fillRun(text, &options, &out, &err);
    bretonLettersStop();
    vezedExit();
    signal(SIGINT, previous);

    fputs(out.c_str(), stdout);
    fflush(stdout);
    fputs(err.c_str(), stderr);
    return status;
}
