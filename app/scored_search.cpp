// SPDX-License-Identifier: GPL-3.0-or-later
// The searches that weigh the words (scored_search.h).
#include "scored_search.h"

#include "candidates.h"
#include "codepage.h"
#include "result_layout.h"
#include "terminal_messages.h"
#include "translation.h"
#include "word_list.h"
#include "word_scores.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Whether the user's words files gave any word.
bool userWordsTaken = false;

// A match copied out of the search, because words are held until both searches end: only then can
// they be counted and sorted.
struct Kept {
    std::string word; // Windows-1252
    uint32_t line;    // in the store, or past it for the user's added words
    int32_t score;
};

// The context that keepWord receives. Both searches append to the same words, the store's matches
// ahead of the user's added ones.
struct Gathering {
    WordList *list;
    const TerminalOptions *options;
    const std::vector<bool> *meaning; // lines whose gloss holds --meaning's text; null without it
    std::vector<Kept> words;
};

int32_t keepWord(const char *word, uint32_t length, uint32_t line, void *context)
{
    Gathering *g = static_cast<Gathering *>(context);
    const TerminalOptions &options = *g->options;
    // An added word's line lies past the store, so --meaning drops it; the size test must come
    // first, as it guards the index.
    if (g->meaning && (line >= g->meaning->size() || !(*g->meaning)[line]))
        return 0;
    // The full score is looked up only when an option uses it; otherwise the user's score is
    // enough to drop banned words.
    int32_t score = options.minScore > 0 || options.byScore ? wordScore(g->list, line) : userWordScore(g->list, line);
    // The minimum itself passes: with 50, a score of 50 stays and 49 goes.
    if (score == wordScoreBanned || (options.minScore > 0 && score < options.minScore))
        return 0;
    g->words.push_back({std::string(word, length), line, score});
    return 0;
}

// Indexes without a check, so the vector must already have an entry for each store line, as
// meaningLines arranges.
int32_t markLine(uint32_t line, const char *, void *context)
{
    (*static_cast<std::vector<bool> *>(context))[line] = true;
    return 0;
}

// The lines whose gloss holds --meaning's text, found at the first search.
const std::vector<bool> *meaningLines(WordList *list, const TerminalOptions &options)
{
    static std::vector<bool> lines;
    static bool found = false;
    if (!options.meaning)
        return nullptr;
    if (!found) {
        // Set before the text is converted, so a failure is told once and later patterns reuse the
        // all-false lines, which let no word through.
        found = true;
        lines.assign(wordListCount(list), false);
        std::string text;
        if (cp1252Of(options.meaning, &text, nullptr) != 0) {
            char said[512];
            std::snprintf(said, sizeof said, _("no French gloss can hold the text of --meaning '%s'"), options.meaning);
            tellLine(messageLine(said));
            return &lines;
        }
        wordGlossesHolding(list, text.c_str(), markLine, &lines);
    }
    return &lines;
}

// One a line (with the gloss after a tab, for --gloss), or ten to a line
// with the separators of the result box.
void showWords(WordList *list, const std::vector<Kept> &words, const TerminalOptions &options,
               std::string (*shown)(const char *))
{
    std::string text;
    uint32_t storeCount = wordListCount(list);
    for (size_t k = 0; k < words.size(); k++) {
        if (options.list) {
            text += words[k].word;
            const char *gloss = options.gloss && words[k].line < storeCount ? wordGloss(list, words[k].line) : nullptr;
            if (gloss) {
                text += '\t';
                text += gloss;
            }
            text += '\n';
        } else {
            // Separators are numbered from 1, while k starts at 0.
            text += searchSeparatorBefore((int)k + 1);
            text += words[k].word;
        }
    }
    std::string out = shown(text.c_str());
    if (options.list)
        std::fputs(out.c_str(), stdout);
    else if (!out.empty())
        std::printf("%s\n", out.c_str());
    std::fflush(stdout);
}

} // namespace

bool loadUserWords(WordList *list, const TerminalOptions &options)
{
    char path[WORD_LIST_PATH_SIZE];
    if (userWordsDefaultPath(path, sizeof path) == 0) {
        // Opened only to see whether it is there: a missing default file is no error, unlike a
        // missing --words file.
        if (std::FILE *file = std::fopen(path, "rb")) {
            std::fclose(file);
            // The load stands left of the || so that it runs whatever the flag holds.
            userWordsTaken = userWordsLoad(list, path) > 0 || userWordsTaken;
        }
    }
    bool read = true;
    for (const char *file : options.wordFiles) {
        int32_t taken = userWordsLoad(list, file);
        // A negative count means the file could not be read. The loop still goes on to the
        // remaining files.
        read = read && taken >= 0;
        userWordsTaken = taken > 0 || userWordsTaken;
    }
    return read;
}

bool scoredSearchWanted(const TerminalOptions &options)
{
    // userWordsTaken is set by loadUserWords, which must therefore run before this is asked.
    return options.minScore > 0 || options.byScore || options.gloss || options.meaning || userWordsTaken;
}

int32_t searchScoredWords(WordList *list, CompiledPattern *compiled, const TerminalOptions &options,
                          std::string (*shown)(const char *))
{
    Gathering gathering = {list, &options, meaningLines(list, options), {}};
    searchCompiled(list, compiled, keepWord, &gathering);
    searchUserWordsCompiled(list, compiled, keepWord, &gathering);
    // Stable, so equal scores keep the order they were found in: 3, 5, 3 becomes 5, 3, 3 with the
    // earlier 3 first.
    if (options.byScore)
        std::stable_sort(gathering.words.begin(), gathering.words.end(),
                         [](const Kept &a, const Kept &b) { return a.score > b.score; });
    int32_t count = static_cast<int32_t>(gathering.words.size());
    // Past the limit nothing is printed here; the caller learns it from the count, taken after the
    // filters.
    if (count <= searchMaxMatches || options.all)
        showWords(list, gathering.words, options, shown);
    return count;
}
