// SPDX-License-Identifier: GPL-3.0-or-later
// A damaged word list cache (fuzz_checks.h).
#include "default_list.h"
#include "fuzz_checks.h"
#include "fuzz_support.h"

#include "vezed.h"
#include "winshim.h"
#include "word_cache.h"
#include "word_store.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// The list the cache is made from: words of several lengths, a long one, a
// last line without its line end.
const char listText[] = "kazh\r\nki\r\nc'hoari\r\nfi\xF1v\r\nlevrio\xF9\r\nBrest\r\n\r\n"
                        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\nkenavo";
const char *const searches[] = {".*", "k.*", "[^a]..."};

std::string cachePath(void)
{
    return fuzzFilePath("cache") + "/kroazer/" WORD_CACHE_FILE_NAME;
}

// The cache as the library makes it from the list, made once.
const std::vector<uint8_t> &soundCache(void)
{
    static std::vector<uint8_t> cache;
    if (!cache.empty())
        return cache;
    std::vector<uint8_t> archive = fuzzStoredArchive(listText);
    fuzzWriteFile(fuzzFilePath("vezed.dat"), archive.data(), archive.size());
    remove(cachePath().c_str());
    fuzzLoadStore(true);
    vezedExit();
    if (FILE *file = fopen(cachePath().c_str(), "rb")) {
        int c;
        while ((c = getc(file)) != EOF)
            cache.push_back((uint8_t)c);
        fclose(file);
    }
    return cache;
}

// The input as changes to the sound cache: a first byte of flags (1: the
// checksums made anew after the changes; 2: the file cut short by the rest
// of that byte times 8, plus 1), then pieces of a 2-byte offset, a length
// byte and that many bytes to write there.
std::vector<uint8_t> damaged(const std::vector<uint8_t> &sound, const uint8_t *data, size_t size, bool *resealed)
{
    std::vector<uint8_t> cache = sound;
    uint8_t flags = size ? data[0] : 0;
    for (size_t at = 1; at + 3 <= size && !cache.empty();) {
        size_t offset = (size_t)(data[at] | data[at + 1] << 8) % cache.size();
        size_t length = data[at + 2];
        at += 3;
        for (size_t k = 0; k < length && at < size; k++, at++) {
            if (offset + k < cache.size())
                cache[offset + k] = data[at];
        }
    }
    if (flags & 2) {
        size_t cut = (size_t)(flags >> 2) * 8 + 1;
        cache.resize(cut < cache.size() ? cache.size() - cut : 0);
    }
    *resealed = flags & 1;
    if (*resealed)
        wordCacheReseal(cache.data(), cache.size());
    return cache;
}

// The text the store holds, once its table is known to begin at it.
const char *storeText(std::string *text)
{
    if (!defaultStore() || defaultStore()->count == 0)
        return "no store, or an empty one";
    unsigned char **lines = defaultStore()->lines;
    if (lines[0] != defaultStore()->data || lines[defaultStore()->count] < lines[0])
        return "the line table does not begin at the text, or ends before it";
    text->assign((const char *)lines[0], (size_t)(lines[defaultStore()->count] - lines[0]));
    return nullptr;
}

const char *checkStore(bool resealed)
{
    std::string text = listText;
    // A cache whose checksums were made anew may hold other words than the
    // list's: they must be sound in themselves. Any other damage is found.
    if (resealed && wordListCacheReport(defaultList()).outcome == wordCacheUsed) {
        if (const char *broken = storeText(&text))
            return broken;
    } else if (wordListCacheReport(defaultList()).outcome == wordCacheUsed && !wordCacheHolds(defaultList(), defaultStore()->data)) {
        return "a cache said used does not hold the store";
    }
    // A list read from its archive, the cache refused, is the same list at
    // every input: one search of every word shows that it is whole. A list
    // from the cache, which the input shaped, gets every search.
    bool fromCache = wordListCacheReport(defaultList()).outcome == wordCacheUsed;
    size_t count = fromCache ? sizeof searches / sizeof *searches : 1;
    const char *broken = fuzzCheckLineTable(text);
    for (size_t k = 0; k < count && !broken; k++)
        broken = fuzzCompareSearch(searches[k], text, true);
    return broken;
}

} // namespace

const char *fuzzCheckCache(const uint8_t *data, size_t size)
{
    const std::vector<uint8_t> &sound = soundCache();
    if (sound.empty())
        return "the library made no cache of the list";
    bool resealed = false;
    std::vector<uint8_t> cache = damaged(sound, data, size, &resealed);
    resealed = resealed && cache != sound;
    std::string path = cachePath();
    remove((path + ".checked").c_str());
    if (!fuzzWriteFile(path, cache.data(), cache.size()))
        return "cannot write the cache";
    long liveBefore = winshimLiveGlobalBlocks();
    fuzzLoadStore(true);
    const char *broken = checkStore(resealed);
    vezedExit();
    if (!broken && winshimLiveGlobalBlocks() != liveBefore)
        broken = "global blocks left after vezedExit";
    return broken;
}
