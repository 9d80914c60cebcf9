// SPDX-License-Identifier: GPL-3.0-or-later
// The functions that the web page's worker calls in the WebAssembly module:
// loading the word list from the bytes of vezed.dat, the search with the
// page's options, the candidates of a grid's slot, and the grid filler.
// Texts cross as UTF-8; every result is kept here until the next call and
// read through webResult() and webMessage().
#include "apostrophe.h"
#include "breton_letters.h"
#include "candidates.h"
#include "codepage.h"
#include "fill_grid.h"
#include "fill_letters.h"
#include "fill_main.h"
#include "fill_report.h"
#include "fill_words.h"
#include "pattern.h"
#include "puzzle_files.h"
#include "result_layout.h"
#include "search_pattern.h"
#include "winshim.h"
#include "word_list.h"
#include "word_scores.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The archive's place in the module's own file system, and the program name
// whose folder the library looks in.
const char archivePath[] = "/vezed.dat";
const char programPath[] = "/kroazer";

std::string result;  // UTF-8
std::string message; // UTF-8
bool storeJoined;    // the store's lines hold ch and c'h as their bytes
WordList *list;      // the list the page searches, or null before webLoad

// Opens the list anew from the archive beside the program: true when it
// was read.
bool reloadList()
{
    wordListClose(list);
    list = wordListOpen(nullptr);
    return list && wordListLoadBesideProgram(list) == wordListOk;
}

// Search options, as the page sends them.
enum {
    webIgnoreCase = 1,
    webJoinedLetters = 2,
};

// What webFeatures() tells.
enum {
    webHasScores = 1,
    webHasGlosses = 2,
};

// Statuses of webSearch besides a count.
enum {
    webTooLong = -1,
    webMalformed = -2,
    webNotWritable = -3,
    webNoList = -4,
};

// UTF-8 text as Windows-1252; false when a character cannot be written so.
bool cp1252Of(const char *utf8, std::string *text)
{
    return ::cp1252Of(std::string(utf8), text, nullptr) == 0;
}

// The store with or without ch and c'h as one letter each: rewriting is one
// way only, so going back reads the list again.
bool useJoinedLetters(bool joined)
{
    if (!list || wordListUnread(list))
        return false;
    if (joined == storeJoined)
        return true;
    if (storeJoined) {
        bretonLettersStop();
        storeJoined = false;
        if (!reloadList())
            return false;
    }
    if (joined) {
        if (bretonLettersStart(wordListLineRewriter, list) != 0)
            return false;
        storeJoined = true;
    }
    return true;
}

// The pattern as the search takes it: Windows-1252, ’ read as '.
int searchPattern(const char *utf8, std::string *pattern)
{
    if (!cp1252Of(utf8, pattern))
        return webNotWritable;
    readTypedApostrophes(&(*pattern)[0]);
    return 0;
}

// The status of webSearch for a pattern that cannot be searched.
int refusal(const SearchProblem &problem)
{
    switch (problem.code) {
    case searchProblemTooLong:
        return webTooLong;
    case searchProblemLetterByte:
        return webNotWritable;
    default:
        message = patternErrorMessage(problem.patternError);
        return webMalformed;
    }
}

// The words a search found, one a line, and the store line of each.
struct Found {
    std::string words;
    std::vector<uint32_t> lines;
};

int32_t collectWord(const char *word, uint32_t length, uint32_t line, void *context)
{
    Found *found = static_cast<Found *>(context);
    found->words.append(word, length);
    found->words += '\n';
    found->lines.push_back(line);
    return 0;
}

int features;

int32_t collectGlossLine(uint32_t line, const char *, void *context)
{
    static_cast<std::vector<uint32_t> *>(context)->push_back(line);
    return 0;
}

// Keeps the words of at least minScore whose gloss holds the meaning (when
// one is given), each followed by a tab, its score, a tab and its gloss.
// Returns how many are kept.
int32_t withScoresAndGlosses(const Found &found, int minScore, const std::string &meaning, std::string *out)
{
    std::vector<uint32_t> meant;
    if (!meaning.empty())
        wordGlossesHolding(list, meaning.c_str(), collectGlossLine, &meant);
    int32_t kept = 0;
    size_t start = 0;
    for (uint32_t line : found.lines) {
        size_t end = found.words.find('\n', start);
        int32_t score = wordScore(list, line);
        bool wanted = score >= minScore &&
                      (meaning.empty() || std::binary_search(meant.begin(), meant.end(), line));
        if (wanted) {
            const char *gloss = features & webHasGlosses ? wordGloss(list, line) : nullptr;
            out->append(found.words, start, end - start);
            *out += "\t" + std::to_string(score) + "\t" + (gloss ? gloss : "") + "\n";
            kept++;
        }
        start = end + 1;
    }
    return kept;
}

// ---- Candidates of a grid's slot ----

// The grid words of the lengths of the last grid, kept while the lengths
// and the letters stay the same.
struct LoadedWords {
    FillWords words;
    std::vector<char> lengths;
    bool joined = false;
    bool loaded = false;
};
LoadedWords *loadedWords;

FillLetters gridLetters()
{
    FillLetters letters = {};
    if (storeJoined) {
        for (int k = 0; k < bretonSpellings; k++) {
            letters.chVariants[k] = bretonLetterByte(bretonCh, k);
            letters.cPrimeHVariants[k] = bretonLetterByte(bretonCPrimeH, k);
        }
        letters.chByte = letters.chVariants[0];
        letters.cPrimeHByte = letters.cPrimeHVariants[0];
    }
    return letters;
}

const FillWords *wordsOfGrid(const FillGrid *grid, const FillLetters *letters)
{
    if (!loadedWords)
        loadedWords = new LoadedWords;
    std::vector<char> lengths(wordMaxLength + 1, 0);
    for (const FillSlot &slot : grid->slots)
        if (slot.length <= wordMaxLength)
            lengths[slot.length] = 1;
    if (!loadedWords->loaded || loadedWords->lengths != lengths || loadedWords->joined != storeJoined) {
        FillWordSource source = fillStoreSource(list, fillDefaultMinScore);
        loadedWords->loaded = fillLoadWords(grid, letters, &source, &loadedWords->words) == 0;
        loadedWords->lengths = lengths;
        loadedWords->joined = storeJoined;
    }
    return loadedWords->loaded ? &loadedWords->words : nullptr;
}

struct Ranked {
    double score; // what it leaves its crossings
    int32_t word;
    int32_t tier; // its score in the list, when the list has scores
};

// The store line of each grid word, folded as the filler folds it; the
// best-scored line when the list writes a word more than one way.
struct WordLines {
    const FillLetters *letters;
    std::unordered_map<std::string, uint32_t> lines;
};

int32_t bestLine(const char *word, uint32_t length, uint32_t line, void *context)
{
    WordLines *best = static_cast<WordLines *>(context);
    std::string key(word, length);
    for (char &byte : key)
        byte = (char)fillFoldLetter(best->letters, (unsigned char)byte);
    auto found = best->lines.find(key);
    if (found == best->lines.end() || wordScore(list, line) > wordScore(list, found->second))
        best->lines[key] = line;
    return 0;
}

// The puzzle given as JSON and a format's name, checked for the functions
// below: false with {"ok":false,"error":code,...} in webResult().
bool puzzleArguments(const char *puzzleJson, const char *format, Puzzle *puzzle)
{
    PuzzleError error;
    if (!puzzleKnownFormat(format)) {
        error.code = "bad-format";
        error.detail = std::string("no format named '") + format + "'";
    } else if (puzzleFromJson(puzzleJson, puzzle, &error)) {
        return true;
    }
    result = puzzleErrorJson(error);
    return false;
}

} // namespace

extern "C" {

// Loads the word list from the bytes of a vezed.dat. Returns the number of
// words, or -1 when the archive cannot be read.
EMSCRIPTEN_KEEPALIVE int webLoad(const unsigned char *bytes, uint32_t size)
{
    FILE *file = std::fopen(archivePath, "wb");
    if (!file)
        return -1;
    size_t written = std::fwrite(bytes, 1, size, file);
    if (std::fclose(file) != 0 || written != size)
        return -1;
    winshimOverrideModuleFileName(programPath);
    bretonLettersStop();
    storeJoined = false;
    if (!reloadList())
        return -1;
    return (int)wordListCount(list);
}

// Makes the parts of the search index that crossword searches read, so
// that the first search typed is as quick as the next ones.
EMSCRIPTEN_KEEPALIVE void webWarm(void)
{
    if (!list)
        return;
    uint8_t needed[wordMaxLength + 1] = {};
    for (int length = 2; length <= 25 && length <= wordMaxLength; length++)
        needed[length] = 1;
    wordListMakeIndex(list, needed);
}

// What the list holds beyond its words: webHasScores | webHasGlosses.
EMSCRIPTEN_KEEPALIVE int webFeatures(void)
{
    features = 0;
    if (list && !wordListUnread(list)) {
        if (wordScoresLoad(list) == 0)
            features |= webHasScores;
        if (wordGlossesLoad(list) == 0)
            features |= webHasGlosses;
    }
    return features;
}

// Every word that fits the pattern, one a line in list order, in
// webResult(). Returns their number, or webTooLong, webMalformed (the
// engine's message in webMessage()), webNotWritable or webNoList.
// minScore and meaning take effect when the list has scores and glosses.
EMSCRIPTEN_KEEPALIVE int webSearch(const char *utf8Pattern, int options, int minScore, const char *meaning)
{
    result.clear();
    message.clear();
    if (!useJoinedLetters(options & webJoinedLetters))
        return webNoList;
    std::string pattern;
    if (int status = searchPattern(utf8Pattern, &pattern))
        return status;
    unsigned patternOptions =
        (options & webIgnoreCase ? searchIgnoreCase : 0) | (storeJoined ? searchJoinedLetters : 0);
    SearchProblem problem;
    CompiledPattern *compiled = searchCompilePattern(pattern.c_str(), patternOptions, &problem);
    if (!compiled)
        return refusal(problem);
    Found found;
    int32_t count = searchCompiled(list, compiled, collectWord, &found);
    std::free(compiled);
    std::string meant;
    if (features && (!cp1252Of(meaning, &meant) || meant.find('\n') != std::string::npos))
        return webNotWritable;
    if (features) {
        std::string words;
        count = withScoresAndGlosses(found, minScore, meant, &words);
        found.words.swap(words);
    }
    result = utf8Of(bretonLettersShown(found.words.c_str()));
    return count;
}

// The grid words that fit the slot through the cell (row, column), across
// or down, of a grid in the text of kroazer --fill, best first: by their
// score in the list when it has scores, then those that leave their
// crossings the most words. One a line: the word as the grid shows it, a
// tab, and its rank (the sum over its crossings of log2 of the words the
// crossing keeps; -1 when a crossing would keep none), then with scores a
// tab, the score, a tab and the gloss. Returns their number, or -1 with the
// reason in webMessage().
EMSCRIPTEN_KEEPALIVE int webSlotWords(const char *gridText, int row, int column, int down, int joined)
{
    result.clear();
    message.clear();
    if (!useJoinedLetters(joined)) {
        message = "the word list is not loaded";
        return -1;
    }
    FillLetters letters = gridLetters();
    FillGrid grid;
    if (fillReadGrid(gridText, &letters, &grid, &message))
        return -1;
    if (row < 0 || column < 0 || row >= grid.rows || column >= grid.columns) {
        message = "no such cell";
        return -1;
    }
    int cell = row * grid.columns + column;
    int slot = down ? grid.downSlot[cell] : grid.acrossSlot[cell];
    if (slot < 0) {
        message = "no slot there";
        return -1;
    }
    const FillWords *words = wordsOfGrid(&grid, &letters);
    std::vector<int32_t> candidates;
    FillWordSource source = fillStoreSource(list, fillDefaultMinScore);
    if (!words || fillSlotCandidates(&grid, slot, &letters, &source, words, &candidates)) {
        message = "the word list could not be searched";
        return -1;
    }
    const FillSlot *s = &grid.slots[slot];
    int n = s->length;
    std::vector<Ranked> ranked(candidates.size());
    for (size_t i = 0; i < candidates.size(); i++)
        ranked[i] = {0.0, candidates[i], 0};
    for (int p = 0; p < n && n <= wordMaxLength; p++) {
        int crossCell = fillSlotCell(&grid, s, p);
        if (grid.cells[crossCell] != fillOpen)
            continue;
        int other = down ? grid.acrossSlot[crossCell] : grid.downSlot[crossCell];
        if (other < 0 || grid.slots[other].length > wordMaxLength)
            continue;
        const FillSlot *o = &grid.slots[other];
        int place = o->down ? s->row - o->row : s->column - o->column;
        std::vector<int32_t> crossing;
        if (fillSlotCandidates(&grid, other, &letters, &source, words, &crossing))
            continue;
        long count[fillMaxLetters] = {0};
        const unsigned char *codes = words->codes[o->length].data();
        for (int32_t word : crossing)
            count[codes[(size_t)word * o->length + place]]++;
        const unsigned char *own = words->codes[n].data();
        for (Ranked &r : ranked) {
            long c = count[own[(size_t)r.word * n + p]];
            r.score += c ? std::log2((double)c) : -INFINITY;
        }
    }
    std::vector<std::string> notes(ranked.size());
    if (features) {
        // Each grid word's best line in the store (a word may be written
        // with capitals or without), for its score and gloss.
        WordLines best = {&letters, {}};
        searchCandidates(list, fillSlotPattern(&grid, slot, &letters).c_str(), bestLine, &best);
        const unsigned char *own = words->codes[n].data();
        for (size_t i = 0; i < ranked.size(); i++) {
            std::string key;
            for (int p = 0; p < n; p++)
                key += (char)words->letterByte[own[(size_t)ranked[i].word * n + p]];
            auto found = best.lines.find(key);
            if (found == best.lines.end())
                continue;
            int32_t score = wordScore(list, found->second);
            const char *gloss = features & webHasGlosses ? wordGloss(list, found->second) : nullptr;
            ranked[i].tier = score;
            notes[i] = "\t" + std::to_string(score) + "\t" + (gloss ? gloss : "");
        }
    }
    std::vector<size_t> order(ranked.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return ranked[a].tier != ranked[b].tier ? ranked[a].tier > ranked[b].tier : ranked[a].score > ranked[b].score;
    });
    std::string text;
    char rank[32];
    for (size_t i : order) {
        const Ranked &r = ranked[i];
        std::snprintf(rank, sizeof rank, "%.1f", std::isinf(r.score) ? -1.0 : r.score);
        text += fillShowWord(words, &letters, n, r.word) + "\t" + rank + notes[i] + "\n";
    }
    result = utf8Of(text);
    return (int)ranked.size();
}

// The filler's progress as the fields of a JSON object, for the page's
// onFillProgress.
static void sendFillProgress(const FillProgress *p, void *)
{
    char json[320];
    std::snprintf(json, sizeof json,
                  "{\"phase\":\"%s\",\"filled\":%d,\"bestFilled\":%d,\"slots\":%d,\"backtracks\":%ld,"
                  "\"seconds\":%.3f,\"attempts\":%d,\"improvements\":%d,\"averageScore\":%.3f}",
                  p->phase == fillPhaseImproving ? "improving" : "first", p->filled, p->bestFilled, p->slotCount,
                  p->backtracks, p->seconds, p->attempts, p->improvements, p->averageScore);
    EM_ASM({ if (Module.onFillProgress) Module.onFillProgress(UTF8ToString($0)); }, json);
}

// Fills a grid in the text of kroazer --fill, as that command does: the
// fill in webResult() (the grid, a blank line, the words) and what it says
// in webMessage(). Its progress goes to the module's onFillProgress as JSON
// (sendFillProgress) after the first second. Returns 0 filled, 1 a
// malformed grid, 3 no fill found.
EMSCRIPTEN_KEEPALIVE int webFill(const char *gridText, double seed, double seconds, int joined)
{
    result.clear();
    message.clear();
    if (!useJoinedLetters(joined)) {
        message = "the word list is not loaded";
        return 1;
    }
    FillOptions options;
    options.search.seed = (uint64_t)seed;
    options.search.seconds = seconds;
    options.search.progress = sendFillProgress;
    options.search.jobs = 1; // the module has no threads
    options.joinedLetters = joined ? 1 : 0;
    FillOutcome outcome = fillRun(list, gridText, &options, &result, &message);
    int status = outcome == fillFilled ? 0 : outcome == fillRefused ? 1 : 3;
    storeJoined = bretonLettersOn();
    return status;
}

// Reads a puzzle file (.puz, .ipuz or the grid text, told by its bytes and
// then its name; the grid text with ch and c'h as one cell each when
// joined). webResult() holds {"ok":true,"format":...,"puzzle":{...},
// "warnings":[...]} and 0 is returned, or {"ok":false,"error":code,...}
// and 1.
EMSCRIPTEN_KEEPALIVE int webPuzzleRead(const unsigned char *bytes, uint32_t size, const char *fileName, int joined)
{
    message.clear();
    std::string format;
    Puzzle puzzle;
    std::vector<PuzzleNote> warnings;
    PuzzleError error;
    if (!puzzleReadFile(std::string((const char *)bytes, size), fileName, joined != 0, &format, &puzzle, &warnings,
                        &error)) {
        result = puzzleErrorJson(error);
        return 1;
    }
    result = "{\"ok\":true,\"format\":\"" + format + "\",\"puzzle\":" + puzzleToJson(puzzle) +
             ",\"warnings\":" + puzzleNotesJson(warnings) + "}";
    return 0;
}

// Writes the puzzle given as JSON in a format ("text", "ipuz" or "puz"):
// the file's bytes in webResult() and their number returned; or -1 with
// {"ok":false,"error":code,...} in webResult().
EMSCRIPTEN_KEEPALIVE int webPuzzleWrite(const char *puzzleJson, const char *format)
{
    message.clear();
    Puzzle puzzle;
    if (!puzzleArguments(puzzleJson, format, &puzzle))
        return -1;
    result = puzzleWrite(puzzle, format);
    return (int)result.size();
}

// What a format cannot hold of the puzzle given as JSON, in webResult() as
// a JSON array of {"code","detail"}; 0. Or -1 with an error JSON.
EMSCRIPTEN_KEEPALIVE int webPuzzleLosses(const char *puzzleJson, const char *format)
{
    message.clear();
    Puzzle puzzle;
    if (!puzzleArguments(puzzleJson, format, &puzzle))
        return -1;
    result = puzzleNotesJson(puzzleLosses(puzzle, format));
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char *webResult(void) { return result.c_str(); }
EMSCRIPTEN_KEEPALIVE uint32_t webResultLength(void) { return (uint32_t)result.size(); }
EMSCRIPTEN_KEEPALIVE const char *webMessage(void) { return message.c_str(); }
EMSCRIPTEN_KEEPALIVE int webWordCount(void) { return list ? (int)wordListCount(list) : 0; }

} // extern "C"
