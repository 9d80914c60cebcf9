// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the fuzz checks (fuzz_support.h).
#include "default_list.h"
#include "fuzz_support.h"

#include "pattern.h"
#include "search.h"
#include "vezed.h"
#include "winshim.h"
#include "word_cache.h"
#include "word_list_format.h"
#include "word_store.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Set once by fuzzFilePath and kept until exit. Being non-empty is the sign that the folder
// exists, so later calls reuse it.
std::string folder;

// Runs as an exit handler, where a thrown exception would end the process. The error_code overload
// reports failure without throwing, and the code is dropped.
void removeFolder(void)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Filled by capture, emptied by fuzzCaptureBoxes. fuzzCapturedBoxes hands out a reference to this
// very vector, so its contents change at the next capture.
std::vector<FuzzBox> boxes;

// Stands in for the message box: it stores what would be shown and answers IDOK at once, so a
// search never waits for a user. Null strings are kept as empty ones.
int capture(HWND, const char *text, const char *caption, UINT flags)
{
    boxes.push_back(FuzzBox{text ? text : "", caption ? caption : "", flags});
    return IDOK;
}

// The 7z format's numbers: the leading one bits of the first byte tell how
// many little-endian bytes follow.
void putNumber(std::vector<uint8_t> &out, uint64_t value)
{
    // Each extra byte adds seven bits of room. 300 needs one: it is at least 1 << 7 but below 1 <<
    // 14. The first byte is then 0x80 | 300 >> 8 = 0x81, and 0x2C follows. The shift stops at 56,
    // so it stays within 64 bits.
    int extra = 0;
    while (extra < 8 && value >= (uint64_t)1 << (7 * (extra + 1)))
        extra++;
    if (extra == 8) {
        out.push_back(0xFF);
    } else {
        uint8_t mask = (uint8_t)(0xFF00 >> extra);
        out.push_back((uint8_t)(mask | (value >> (8 * extra))));
    }
    for (int i = 0; i < extra; i++)
        out.push_back((uint8_t)(value >> (8 * i)));
}

void putLittle(std::vector<uint8_t> &out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        out.push_back((uint8_t)(value >> (8 * i)));
}

// The usual reflected CRC-32, a bit at a time: it starts from all ones and is complemented at the
// end, so no bytes at all give 0.
uint32_t crc32Of(const uint8_t *data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; i++) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; bit++)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Shared by differs and fuzzCompareSearch; a returned message lasts until the next one is written.
char difference[512];

const char *differs(const char *what, const std::string &pattern)
{
    snprintf(difference, sizeof difference, "search for \"%.140s\": %s", pattern.c_str(), what);
    return difference;
}

} // namespace

std::string fuzzFilePath(const char *name)
{
    if (folder.empty()) {
        const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/kroazer-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern then holds the real name. The exit handler
        // is registered only once there is a folder to remove.
        if (mkdtemp(&pattern[0])) {
            folder = pattern;
            atexit(removeFolder);
        }
    }
    return folder + "/" + name;
}

bool fuzzWriteFile(const std::string &path, const uint8_t *data, size_t size)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // With size 0 fwrite is skipped, since data may then be null.
    bool written = size == 0 || fwrite(data, 1, size, file) == size;
    // fclose comes first in the test so that the file is closed even after a short write; it also
    // reports bytes that failed on being flushed.
    return fclose(file) == 0 && written;
}

// Built from the inside out, because each checksum covers bytes that must be final: the header
// first, then the start record with the header's size and CRC, then the CRC of that record. In the
// file the text comes before the header.
std::vector<uint8_t> fuzzStoredArchive(const std::string &text)
{
    std::vector<uint8_t> header;
    header.push_back(0x01); // header
    header.push_back(0x04); // main streams info
    header.push_back(0x06); // pack info: position 0, one stream
    putNumber(header, 0);
    putNumber(header, 1);
    header.push_back(0x09);
    putNumber(header, text.size());
    header.push_back(0x00);
    header.push_back(0x07); // unpack info: one folder of one copy coder
    header.push_back(0x0B);
    putNumber(header, 1);
    header.push_back(0x00);
    putNumber(header, 1);
    header.push_back(0x01);
    header.push_back(0x00);
    header.push_back(0x0C);
    putNumber(header, text.size());
    header.push_back(0x0A);
    header.push_back(0x01);
    putLittle(header, crc32Of((const uint8_t *)text.data(), text.size()), 4);
    header.push_back(0x00);
    header.push_back(0x00); // end of streams info
    header.push_back(0x05); // one file, named "a"
    putNumber(header, 1);
    header.push_back(0x11);
    // Five bytes of names: the zero byte below, then "a" and its terminator at two bytes each.
    putNumber(header, 5);
    header.push_back(0x00);
    putLittle(header, 'a', 2);
    putLittle(header, 0, 2);
    header.push_back(0x00);
    header.push_back(0x00);

    std::vector<uint8_t> start;
    // The header's offset counts from the end of this start record, where the text begins, so it
    // equals the text's size.
    putLittle(start, text.size(), 8);
    putLittle(start, header.size(), 8);
    putLittle(start, crc32Of(header.data(), header.size()), 4);

    std::vector<uint8_t> file = {'D', 'I', 'D', 'E', 'D', 'A', 0, 4};
    putLittle(file, crc32Of(start.data(), start.size()), 4);
    file.insert(file.end(), start.begin(), start.end());
    file.insert(file.end(), text.begin(), text.end());
    file.insert(file.end(), header.begin(), header.end());
    return file;
}

void fuzzLoadStore(bool withCache)
{
    // Static, so the pointer given to the shim stays valid after this call returns.
    static std::string program = fuzzFilePath("kroazer");
    static std::string cacheHome = fuzzFilePath("cache");
    winshimOverrideModuleFileName(program.c_str());
    setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    // Any list is cached, however small, when the cache is asked for.
    setDefaultOption(&WordListOptions::cacheSmallestText, 0);
    // The options and the cache folder must be set before vezedInit, which does the loading. The
    // caller ends each load with vezedExit.
    setDefaultOption(&WordListOptions::cacheOff, !withCache);
    vezedInit();
}

// An archive that could not be read is checked with an empty text: a store must still exist, with
// no lines.
const char *fuzzCheckLineTable(const std::string &text)
{
    if (!defaultStore())
        return "no store after vezedInit";
    uint32_t size = (uint32_t)text.size();
    uint32_t count = 0;
    // "a\nb" counts two lines and "a\n" one: a line feed at the very end opens no further line.
    for (uint32_t at = 0; at < size; count++) {
        size_t lineFeed = text.find('\n', at);
        at = lineFeed != std::string::npos ? (uint32_t)lineFeed + 1 : size;
    }
    if (defaultStore()->count != count)
        return "line count differs from the text's";
    if (count == 0)
        return nullptr;
    unsigned char **lines = defaultStore()->lines;
    if (lines[0] != defaultStore()->data)
        return "the line table does not begin at the text";
    // The table has count + 1 entries, the last being the end of the text. Each end is checked
    // against size before the line's bytes are read.
    for (uint32_t line = 0; line < count; line++) {
        if (lines[line + 1] <= lines[line] || (uint32_t)(lines[line + 1] - lines[0]) > size)
            return "an empty, backward or outlying line in the table";
        size_t length = (size_t)(lines[line + 1] - lines[line]);
        const void *lineFeed = memchr(lines[line], '\n', length);
        bool last = line + 1 == count;
        if (lineFeed && (const unsigned char *)lineFeed != lines[line + 1] - 1)
            return "a line holds a line feed before its end";
        if (!lineFeed && !last)
            return "a line other than the last ends without a line feed";
    }
    // The loop only kept the ends within size; here the last must equal it, which also keeps
    // memcmp inside the store's text.
    if ((uint32_t)(lines[count] - lines[0]) != size || memcmp(lines[0], text.data(), size) != 0)
        return "store text differs from the archive's entry";
    return nullptr;
}

void fuzzCaptureBoxes(void)
{
    boxes.clear();
    winshimSetMessageBoxPresenter(capture);
}

const std::vector<FuzzBox> &fuzzCapturedBoxes(void)
{
    return boxes;
}

// The failures are tried in a fixed order: unread list, too long pattern, pattern that does not
// compile. Each returns the -1 and the error box set up at the top.
FuzzSearch fuzzExpectedSearch(const std::string &pattern, const std::string &text, bool listRead)
{
    FuzzSearch search;
    search.result = -1;
    search.box.caption = "Fazi...";
    search.box.flags = MB_OK | MB_ICONERROR;
    if (!listRead) {
        search.box.text = "N'eus ket bet gallet lenn roll ar gerio\xF9 : " + fuzzFilePath("vezed.dat");
        return search;
    }
    if (strlen(pattern.c_str()) > searchMaxPatternLength) {
        search.box.text = "Re hir eo ar sil (>125 arouezenn) !";
        return search;
    }
    // No group is put around the pattern: "a|b" becomes "^a|b$". c_str() cuts it at a NUL, as
    // vezedGeriou sees it.
    std::string anchored = "^" + std::string(pattern.c_str()) + "$";
    CompiledPattern *compiled = patternCompile(anchored.c_str());
    if (!compiled) {
        search.box.text = std::string("Fazi er sil : ") + patternLastError();
        return search;
    }
    std::string shown;
    int32_t count = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t lineFeed = text.find('\n', at);
        size_t end = lineFeed == std::string::npos ? text.size() : lineFeed + 1;
        std::string word = text.substr(at, end - at);
        at = end;
        // A carriage return goes only together with its line feed; one that ends a last line
        // without a line feed stays in the word. Empty words are matched too.
        if (word.size() >= 2 && word.compare(word.size() - 2, 2, "\r\n") == 0)
            word.resize(word.size() - 2);
        else if (!word.empty() && word.back() == '\n')
            word.resize(word.size() - 1);
        word = word.c_str(); // a NUL ends the word
        if (word.size() > wordMaxLength || !patternMatch(compiled, word.c_str()))
            continue;
        count++;
        if (count == 201) {
            free(compiled);
            search.result = 201;
            search.box.text = "re a c\x92herio\xF9 (>200 ger) a glot mat !";
            return search;
        }
        // The separator goes before the word and count already includes it, so words 1 to 9 follow
        // " - " and word 10 opens a new line.
        shown += count % 10 == 0 ? "\r\n" : " - ";
        shown += word;
    }
    free(compiled);
    search.result = count;
    search.box.text = shown;
    search.box.caption = "Rollad gerio\xF9 a glot mat...";
    search.box.flags = MB_OK | MB_ICONINFORMATION;
    return search;
}

const char *fuzzCompareSearch(const std::string &pattern, const std::string &text, bool listRead)
{
    FuzzSearch expected = fuzzExpectedSearch(pattern, text, listRead);
    fuzzCaptureBoxes();
    int32_t result = vezedGeriou(pattern.c_str());
    // Taken down before the comparisons, so that no early return leaves capture installed.
    winshimSetMessageBoxPresenter(nullptr);
    const std::vector<FuzzBox> &shown = fuzzCapturedBoxes();
    if (result != expected.result) {
        snprintf(difference, sizeof difference, "result %d, expected %d", (int)result, (int)expected.result);
        // The copy is needed because differs prints into the same buffer that holds this text.
        return differs(std::string(difference).c_str(), pattern);
    }
    if (shown.size() != 1)
        return differs("not exactly one box", pattern);
    if (shown[0].caption != expected.box.caption || shown[0].flags != expected.box.flags)
        return differs("box of the wrong kind", pattern);
    if (shown[0].text != expected.box.text)
        return differs("box text differs from the words that match", pattern);
    return nullptr;
}
