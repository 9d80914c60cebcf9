// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the user's words file (fuzz_checks.h).
#include "default_list.h"
#include "fuzz_checks.h"
#include "fuzz_support.h"

#include "search.h"
#include "vezed.h"
#include "word_scores.h"
#include "word_store.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// A small store, loaded once: some of the user's words are in it.
const char storeWords[] = "kazh\r\nki\r\nc'hoari\r\nfi\xF1v\r\nlevrio\xF9\r\nBrest\r\n";

// Loads the store on the first call only; later inputs reuse it, so each input adds just the cost
// of its own words file.
void loadStoreOnce(void)
{
    static bool loaded = false;
    if (loaded)
        return;
    std::vector<uint8_t> archive = fuzzStoredArchive(storeWords);
    fuzzWriteFile(fuzzFilePath("vezed.dat"), archive.data(), archive.size());
    fuzzLoadStore();
    loaded = true;
}

// Tallies namedLines takes from the raw bytes for checkWords to hold against the loader's count.
// withNul never exceeds named, since a line is counted there only after it is named.
struct Lines {
    size_t named = 0;   // lines neither empty nor comments
    size_t withNul = 0; // of those, the ones that hold a NUL
};

// The lines the reader must either take or tell, counted the plain way.
Lines namedLines(const std::string &file)
{
    Lines lines;
    // A leading byte order mark is dropped first; left in, it would make a '#' comment on the
    // first line look like a word.
    std::string text = file.compare(0, 3, "\xEF\xBB\xBF") == 0 ? file.substr(3) : file;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Just one '\r' goes, the one of a CRLF ending. A line of a single space is not empty and
        // counts as named.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        lines.named++;
        lines.withNul += line.find('\0') != std::string::npos;
    }
    return lines;
}

// Counts its calls through context, so that checkWords can compare them with the total the search
// returns.
int32_t countFound(const char *, uint32_t, uint32_t, void *context)
{
    ++*static_cast<int32_t *>(context);
    return 0;
}

const char *checkWords(const Lines &lines, int32_t taken, const std::string &told)
{
    if (taken < 0)
        return "a file that was written could not be read";
    // Each newline in the captured messages stands for one refused line, so a message must take
    // exactly one line.
    size_t toldLines = 0;
    for (char c : told)
        toldLines += c == '\n';
    // With 5 named lines and 3 taken, exactly 2 must be told: no line may vanish silently or be
    // counted twice.
    if ((size_t)taken + toldLines != lines.named)
        return "lines taken and lines told do not add up to the file's lines";
    if (toldLines < lines.withNul)
        return "a line holding a NUL was taken";
    uint32_t storeCount = defaultStore() ? defaultStore()->count : 0;
    for (uint32_t line = 0; line < storeCount; line++) {
        // Store words may score -1, while the added words further down must score at least 0.
        int32_t score = userWordScore(defaultList(), line);
        if (score < -1 || score > wordScoreMax)
            return "a store word with a score out of range";
    }
    int32_t allowed = 0;
    for (uint32_t k = 0; k < userWordsAdded(defaultList()); k++) {
        const char *word = userWordAdded(defaultList(), k);
        if (!word || !*word || strlen(word) > wordMaxLength)
            return "an added word that is empty or too long";
        for (const unsigned char *c = (const unsigned char *)word; *c; c++)
            if (*c < 0x20 || *c == 0x7F || *c == ' ')
                return "an added word with a control character or a space";
        int32_t score = userWordScore(defaultList(), storeCount + k);
        if (score < 0 || score > wordScoreMax)
            return "an added word with a score out of range";
        // Banned words stay out of the count, because the search below must not return them.
        allowed += score != wordScoreBanned;
    }
    if (userWordAdded(defaultList(), userWordsAdded(defaultList())) != nullptr)
        return "a word past the added ones";
    // The returned total and the number of callbacks must both equal allowed.
    int32_t found = 0;
    if (searchUserWords(defaultList(), ".*", countFound, &found) != allowed || found != allowed)
        return "a search for every word misses or adds some of the user's words";
    return nullptr;
}

} // namespace

const char *fuzzCheckWords(const uint8_t *data, size_t size)
{
    loadStoreOnce();
    std::string path = fuzzFilePath("words.txt");
    if (!fuzzWriteFile(path, data, size))
        return "cannot write the words file";
    char *told = nullptr;
    size_t toldSize = 0;
    setDefaultOption(&WordListOptions::messages, open_memstream(&told, &toldSize));
    if (!vezedDefaultOptions()->messages)
        return "cannot capture the messages";
    int32_t taken = userWordsLoad(defaultList(), path.c_str());
    // Closing the memory stream completes told and toldSize, so it comes before they are read. The
    // option is then cleared so that it does not keep a closed stream.
    fclose(vezedDefaultOptions()->messages);
    setDefaultOption(&WordListOptions::messages, nullptr);
    std::string file(size ? (const char *)data : "", size);
    const char *broken = checkWords(namedLines(file), taken, std::string(told, toldSize));
    free(told);
    // Released only after checkWords, which still queries the list.
    wordDetailsRelease(defaultList());
    return broken;
}
