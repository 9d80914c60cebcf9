// SPDX-License-Identifier: GPL-3.0-or-later
// The word list's cache: made on the first load, used on the next, and
// never trusted when it is stale, cut short, damaged or of another format;
// a cache folder that cannot be written leaves the load as it was. In every
// case the store and the answers are those of a load without the cache.
#include "default_list.h"
#include "word_cache.h"

#include "archive_fixture.h"
#include "box_recorder.h"
#include "candidates.h"
#include "process_run.h"
#include "vezed.h"
#include "winshim.h"
#include "word_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char *const patterns[] = {"a.*", "..", "...e", "[a-f]..", "(ab|cd).*", "k.*\xF1", ".*\xF9.", "zz+"};

// What a load gives: the text, where its lines start, the words each
// pattern finds and the boxes of two searches.
struct Answers {
    int unread = 0;
    uint32_t count = 0;
    std::string text;
    std::vector<long> offsets;
    std::vector<std::string> found;
    std::vector<std::string> boxTexts;

    bool operator==(const Answers &o) const
    {
        return unread == o.unread && count == o.count && text == o.text && offsets == o.offsets &&
               found == o.found && boxTexts == o.boxTexts;
    }
};

int32_t collectWord(const char *word, uint32_t length, uint32_t, void *context)
{
    static_cast<std::string *>(context)->append(word, length).push_back('\n');
    return 0;
}

Answers answersOfStore()
{
    Answers a;
    a.unread = vezedDefaultUnread();
    if (defaultStore() && defaultStore()->count > 0) {
        a.count = defaultStore()->count;
        a.text.assign(reinterpret_cast<const char *>(defaultStore()->data),
                      static_cast<size_t>(defaultStore()->lines[defaultStore()->count] - defaultStore()->data));
        for (uint32_t k = 0; k <= defaultStore()->count; k++)
            a.offsets.push_back(defaultStore()->lines[k] - defaultStore()->data);
    }
    for (const char *pattern : patterns) {
        std::string words;
        searchCandidates(defaultList(), pattern, collectWord, &words);
        a.found.push_back(words);
    }
    MessageBoxPresenter previous = winshimSetMessageBoxPresenter(recordBox);
    boxes.clear();
    vezedGeriou("...e");
    vezedGeriou("a.*");
    for (const Box &box : boxes)
        a.boxTexts.push_back(box.caption + "|" + box.text);
    winshimSetMessageBoxPresenter(previous);
    return a;
}

// A list of some thousands of made-up words of 1 to 14 letters.
std::string madeUpList(unsigned seed, int words)
{
    const char letters[] = "abcdefghijklmnopqrstuvwxyz\xF1\xF9";
    std::string text;
    unsigned state = seed;
    for (int i = 0; i < words; i++) {
        state = state * 1103515245u + 12345u;
        int length = 1 + static_cast<int>((state >> 16) % 14);
        for (int k = 0; k < length; k++) {
            state = state * 1103515245u + 12345u;
            text += letters[(state >> 16) % (sizeof letters - 1)];
        }
        text += "\r\n";
    }
    return text;
}

void setVariable(const char *name, const std::string &value)
{
    setenv(name, value.c_str(), 1);
}

// Each test has its own cache home and a small list beside a made-up
// executable; small lists are cached too. Every global block goes back.
class WordCache : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        for (const char *name : {"XDG_CACHE_HOME", "HOME"}) {
            const char *value = std::getenv(name);
            saved.push_back(value ? std::string(value) : std::string("\x01"));
        }
        setVariable("XDG_CACHE_HOME", folder.file("cache"));
        cacheFile = folder.file("cache/kroazer/" WORD_CACHE_FILE_NAME);
        setDefaultOption(&WordListOptions::cacheSmallestText, 0);
        setDefaultOption(&WordListOptions::cacheOff, 0);
        // No stamp vouches for a cache unless a test asks for it: every
        // load takes the checksum of all the cache's bytes.
        settleBefore = vezedDefaultOptions()->cacheSettleNanoseconds;
        setDefaultOption(&WordListOptions::cacheSettleNanoseconds, INT64_MAX / 4);
        liveBefore = winshimLiveGlobalBlocks();
        useList(madeUpList(7, 3000));
    }
    void TearDown() override
    {
        vezedExit();
        winshimOverrideModuleFileName(nullptr);
        setDefaultOption(&WordListOptions::cacheSmallestText, 256 * 1024);
        setDefaultOption(&WordListOptions::cacheOff, 0);
        setDefaultOption(&WordListOptions::cacheSettleNanoseconds, settleBefore);
        const char *names[] = {"XDG_CACHE_HOME", "HOME"};
        for (size_t i = 0; i < 2; i++) {
            if (saved[i] == "\x01")
                unsetenv(names[i]);
            else
                setVariable(names[i], saved[i]);
        }
        EXPECT_EQ(winshimLiveGlobalBlocks(), liveBefore);
    }

    // Packs text as the vezed.dat beside the executable the library sees.
    void useList(const std::string &text, const std::string &name = "words", const char *method = "-m0=LZMA")
    {
        fs::create_directories(folder.file(name));
        ASSERT_FALSE(makeArchive(folder, name + "/vezed.dat", method, {{"words.txt", text}}).empty());
        winshimOverrideModuleFileName(folder.file(name + "/kroazer").c_str());
    }

    // The answers of a load (then released), and how the cache went.
    Answers load(int32_t *outcome = nullptr, int32_t *made = nullptr)
    {
        vezedInit();
        if (outcome)
            *outcome = cacheReport().outcome;
        if (made)
            *made = cacheReport().made;
        Answers a = answersOfStore();
        lastReport = cacheReport();
        vezedExit();
        return a;
    }

    // How the cache went for the list loaded now, or for the last one
    // load() released.
    WordListCacheReport cacheReport() const
    {
        return defaultList() ? wordListCacheReport(defaultList()) : lastReport;
    }

    Answers withoutCache()
    {
        setDefaultOption(&WordListOptions::cacheOff, 1);
        Answers a = load();
        setDefaultOption(&WordListOptions::cacheOff, 0);
        return a;
    }

    // Names in the cache folder: the cache alone, no temporary file left.
    std::vector<std::string> cacheFolderNames()
    {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto &entry : fs::directory_iterator(folder.file("cache/kroazer"), ignored))
            names.push_back(entry.path().filename().string());
        return names;
    }

    TempFolder folder;
    std::string cacheFile;
    std::vector<std::string> saved;
    long liveBefore = 0;
    int64_t settleBefore = 0;
    WordListCacheReport lastReport = {};
};

TEST_F(WordCache, MadeOnTheFirstLoadAndMappedOnTheNext)
{
    const Answers expected = withoutCache();
    ASSERT_GT(expected.count, 2000u);
    EXPECT_FALSE(fs::exists(cacheFile)) << "a load without the cache made one";

    int32_t outcome, made;
    EXPECT_EQ(load(&outcome, &made), expected);
    EXPECT_EQ(outcome, wordCacheMissing);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(cacheFolderNames(), std::vector<std::string>{WORD_CACHE_FILE_NAME});
    EXPECT_EQ(fs::status(folder.file("cache/kroazer")).permissions() & fs::perms::all, fs::perms::owner_all);

    for (int start = 0; start < 2; start++) {
        vezedInit();
        EXPECT_EQ(cacheReport().outcome, wordCacheUsed);
        EXPECT_EQ(cacheReport().made, 0);
        ASSERT_NE(defaultStore(), nullptr);
        EXPECT_TRUE(wordCacheHolds(defaultList(), defaultStore()->data));
        EXPECT_EQ(answersOfStore(), expected);
        vezedExit();
    }
}

uint64_t readField(const Bytes &bytes, size_t offset)
{
    uint64_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 8);
    return value;
}

// Where the header keeps the fields the tests look at.
const size_t baseField = 40, lengthsField = 56, textField = 72;

// The stored line table holds addresses for one place in memory; anywhere
// else its private copy is moved, and the answers are the same.
TEST_F(WordCache, UsedWhereverItIsMapped)
{
    const Answers expected = withoutCache();
    load();
    const Bytes bytes = readFileBytes(cacheFile);
    ASSERT_GT(bytes.size(), 256u);
    unsigned char *base = reinterpret_cast<unsigned char *>(static_cast<uintptr_t>(readField(bytes, baseField)));
    unsigned char *textThere = base + readField(bytes, textField);
    int32_t outcome;
    EXPECT_EQ(load(&outcome), expected);
    EXPECT_EQ(outcome, wordCacheUsed);
    // Something else lies where the cache asks to be mapped.
    void *blocker = mmap(base, bytes.size(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(blocker, MAP_FAILED);
    vezedInit();
    EXPECT_EQ(cacheReport().outcome, wordCacheUsed);
    ASSERT_NE(defaultStore(), nullptr);
    if (blocker == base) {
        EXPECT_NE(defaultStore()->data, textThere);
    }
    EXPECT_EQ(answersOfStore(), expected);
    vezedExit();
    munmap(blocker, bytes.size());
}


TEST_F(WordCache, DamagedOrForeignCachesAreMadeAnew)
{
    const Answers expected = withoutCache();
    load();
    const Bytes good = readFileBytes(cacheFile);
    ASSERT_GT(good.size(), 4096u);
    // The layout: the header, then the line table at 256, the lengths,
    // the group counts and the text at the offsets the header gives.
    const size_t lengthsOffset = readField(good, lengthsField);
    const size_t textOffset = readField(good, textField);
    ASSERT_GT(lengthsOffset, 256u);
    ASSERT_GT(textOffset, lengthsOffset);
    ASSERT_LT(textOffset, good.size());

    // A cache of another list.
    useList(madeUpList(8, 2500), "other");
    load();
    const Bytes otherList = readFileBytes(cacheFile);
    winshimOverrideModuleFileName(folder.file("words/kroazer").c_str());

    struct Case {
        const char *what;
        std::function<void(Bytes &)> change;
        int32_t outcome;
    } cases[] = {
        {"empty", [](Bytes &b) { b.clear(); }, wordCacheDamaged},
        {"cut inside the header", [](Bytes &b) { b.resize(100); }, wordCacheDamaged},
        {"cut after the header", [](Bytes &b) { b.resize(256); }, wordCacheDamaged},
        {"cut in the text", [&](Bytes &b) { b.resize(textOffset + 100); }, wordCacheDamaged},
        {"one byte short", [](Bytes &b) { b.pop_back(); }, wordCacheDamaged},
        {"one byte more", [](Bytes &b) { b.push_back(0); }, wordCacheDamaged},
        {"a bit flipped in the header's line count", [](Bytes &b) { b[28] ^= 0x01; }, wordCacheDamaged},
        {"a bit flipped in the line table", [](Bytes &b) { b[256 + 8 * 40] ^= 0x10; }, wordCacheDamaged},
        {"a bit flipped in the word lengths", [&](Bytes &b) { b[lengthsOffset + 17] ^= 0x01; }, wordCacheDamaged},
        {"a bit flipped in the text", [&](Bytes &b) { b[textOffset + (b.size() - textOffset) / 2] ^= 0x04; },
         wordCacheDamaged},
        {"the text's last byte changed", [](Bytes &b) { b[b.size() - 8] ^= 0x80; }, wordCacheDamaged},
        {"not a cache at all", [](Bytes &b) { std::fill(b.begin(), b.end(), 'x'); }, wordCacheDamaged},
        {"another format version", [](Bytes &b) { b[12] ^= 0x03; }, wordCacheStale},
        {"another byte order", [](Bytes &b) { std::reverse(b.begin() + 8, b.begin() + 12); }, wordCacheStale},
        {"another pointer size", [](Bytes &b) { b[16] = 4; }, wordCacheStale},
        {"another format version, cut short", [](Bytes &b) { b[12] ^= 0x03; b.resize(40); }, wordCacheStale},
        {"made from another list", [&](Bytes &b) { b = otherList; }, wordCacheStale},
    };
    for (const Case &c : cases) {
        Bytes bytes = good;
        c.change(bytes);
        writeFileBytes(cacheFile, bytes);
        int32_t outcome, made;
        EXPECT_EQ(load(&outcome, &made), expected) << c.what;
        EXPECT_EQ(outcome, c.outcome) << c.what;
        EXPECT_EQ(made, 1) << c.what;
        EXPECT_EQ(readFileBytes(cacheFile).size(), good.size()) << c.what;
        // Made anew, it is used at the next load.
        EXPECT_EQ(load(&outcome), expected) << c.what;
        EXPECT_EQ(outcome, wordCacheUsed) << c.what;
    }
    EXPECT_EQ(cacheFolderNames(), std::vector<std::string>{WORD_CACHE_FILE_NAME});
}

// Changes the byte at offset of the file in place (the same file), and
// puts its modification time back as it was.
void flipInPlace(const std::string &path, size_t offset, unsigned char bits)
{
    const fs::file_time_type time = fs::last_write_time(path);
    FILE *file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fseek(file, static_cast<long>(offset), SEEK_SET), 0);
    int byte = std::fgetc(file);
    ASSERT_NE(byte, EOF);
    ASSERT_EQ(std::fseek(file, static_cast<long>(offset), SEEK_SET), 0);
    std::fputc(byte ^ bits, file);
    std::fclose(file);
    fs::last_write_time(path, time);
}

// Once a load has found the cache whole and the file has not changed for a
// while, a stamp beside it spares later loads the checksum of all its
// bytes; but only for that very file, unchanged: any write to it, even one
// that keeps its size and time, and any other file put in its place, is
// checked in full again.
TEST_F(WordCache, StampVouchesOnlyForTheUnchangedFile)
{
    const std::string stamp = folder.file("cache/kroazer/" WORD_CACHE_STAMP_NAME);
    const Answers expected = withoutCache();
    int32_t outcome, made;
    // A cache changed a moment ago is checked in full and not stamped.
    setDefaultOption(&WordListOptions::cacheSettleNanoseconds, 2000000000);
    load(&outcome, &made);
    ASSERT_EQ(made, 1);
    EXPECT_EQ(load(&outcome), expected);
    EXPECT_EQ(outcome, wordCacheUsed);
    EXPECT_EQ(cacheReport().checked, 1);
    EXPECT_FALSE(fs::exists(stamp));

    const Bytes good = readFileBytes(cacheFile);
    const size_t textOffset = readField(good, textField);
    const size_t lengthsOffset = readField(good, lengthsField);
    const auto settleTime = std::chrono::milliseconds(150);
    setDefaultOption(&WordListOptions::cacheSettleNanoseconds, 100000000);

    struct Case {
        const char *what;
        std::function<void()> change;
        int32_t outcome;
    } cases[] = {
        {"nothing changed", [] {}, wordCacheUsed},
        {"a bit flipped in the text, the time put back",
         [&] { flipInPlace(cacheFile, textOffset + (good.size() - textOffset) / 3, 0x02); }, wordCacheDamaged},
        {"a bit flipped in the line table, the time put back", [&] { flipInPlace(cacheFile, 256 + 8 * 7, 0x01); },
         wordCacheDamaged},
        {"a bit flipped in the word lengths, the time put back",
         [&] { flipInPlace(cacheFile, lengthsOffset + 3, 0x20); }, wordCacheDamaged},
        {"another file of the same size and time put in its place",
         [&] {
             Bytes bytes = good;
             bytes[textOffset + 5] ^= 0x08;
             const std::string other = folder.file("other.cache");
             writeFileBytes(other, bytes);
             fs::last_write_time(other, fs::last_write_time(cacheFile));
             fs::rename(other, cacheFile);
         },
         wordCacheDamaged},
        {"the same bytes written again", [&] { writeFileBytes(cacheFile, good); }, wordCacheUsed},
        {"the stamp damaged", [&] { flipInPlace(stamp, 20, 0x01); }, wordCacheUsed},
        {"the stamp cut short",
         [&] {
             Bytes bytes = readFileBytes(stamp);
             bytes.pop_back();
             writeFileBytes(stamp, bytes);
         },
         wordCacheUsed},
        {"the stamp of another cache file",
         [&] {
             const Bytes stampBytes = readFileBytes(stamp);
             writeFileBytes(cacheFile, good);
             std::this_thread::sleep_for(settleTime);
             load();
             writeFileBytes(stamp, stampBytes);
         },
         wordCacheUsed},
    };
    for (const Case &c : cases) {
        // The good cache, settled, found whole and stamped; then vouched for.
        writeFileBytes(cacheFile, good);
        std::this_thread::sleep_for(settleTime);
        EXPECT_EQ(load(&outcome), expected) << c.what;
        EXPECT_EQ(outcome, wordCacheUsed) << c.what;
        EXPECT_EQ(cacheReport().checked, 1) << c.what;
        ASSERT_TRUE(fs::exists(stamp)) << c.what;
        EXPECT_EQ(load(&outcome), expected) << c.what;
        EXPECT_EQ(outcome, wordCacheUsed) << c.what;
        EXPECT_EQ(cacheReport().checked, 0) << c.what;

        c.change();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(load(&outcome, &made), expected) << c.what;
        EXPECT_EQ(outcome, c.outcome) << c.what;
        // Vouched for only when nothing changed.
        EXPECT_EQ(cacheReport().checked, std::string(c.what) == "nothing changed" ? 0 : 1) << c.what;
        EXPECT_EQ(made, c.outcome == wordCacheUsed ? 0 : 1) << c.what;
    }
}

TEST_F(WordCache, StaleWhenTheListIsReplaced)
{
    const std::string archive = folder.file("words/vezed.dat");
    // Stored without compression, so that lists of the same size give
    // archives of the same size.
    useList(madeUpList(7, 3000), "words", "-m0=Copy");
    load();
    ASSERT_TRUE(fs::exists(cacheFile));

    // Each replacement of vezed.dat: what is done to it.
    struct Case {
        const char *what;
        std::function<void()> replace;
    } cases[] = {
        {"another list", [&] { useList(madeUpList(9, 1000), "words", "-m0=Copy"); }},
        // Every word with its first letter changed: the same size; the time
        // is put back as it was.
        {"another list of the same size and time",
         [&] {
             std::string text = madeUpList(9, 1000);
             fs::file_time_type time = fs::last_write_time(archive);
             uintmax_t size = fs::file_size(archive);
             for (size_t i = 0; i < text.size(); i++)
                 if (i == 0 || text[i - 1] == '\n')
                     text[i] = text[i] == 'q' ? 'r' : 'q';
             useList(text, "words", "-m0=Copy");
             ASSERT_EQ(fs::file_size(archive), size);
             fs::last_write_time(archive, time);
         }},
        {"the same list written again", [&] {
             Bytes bytes = readFileBytes(archive);
             fs::remove(archive);
             writeFileBytes(archive, bytes);
             fs::last_write_time(archive, fs::last_write_time(archive) + std::chrono::seconds(5));
         }},
    };
    for (const Case &c : cases) {
        c.replace();
        if (HasFatalFailure())
            return;
        const Answers expected = withoutCache();
        int32_t outcome, made;
        EXPECT_EQ(load(&outcome, &made), expected) << c.what;
        EXPECT_EQ(outcome, wordCacheStale) << c.what;
        EXPECT_EQ(made, 1) << c.what;
        EXPECT_EQ(load(&outcome), expected) << c.what;
        EXPECT_EQ(outcome, wordCacheUsed) << c.what;
    }
}

// Lists shorter than the smallest cached text, and loads with the cache off,
// make none.
TEST_F(WordCache, SmallListsAndTheOptionMakeNoCache)
{
    const Answers expected = withoutCache();
    EXPECT_FALSE(fs::exists(folder.file("cache")));
    setDefaultOption(&WordListOptions::cacheSmallestText, static_cast<uint32_t>(expected.text.size()) + 1);
    int32_t made;
    EXPECT_EQ(load(nullptr, &made), expected);
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(fs::exists(cacheFile));
    setDefaultOption(&WordListOptions::cacheSmallestText, static_cast<uint32_t>(expected.text.size()));
    EXPECT_EQ(load(nullptr, &made), expected);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(fs::exists(cacheFile));
    // Off: the cache there is neither read nor replaced.
    setDefaultOption(&WordListOptions::cacheOff, 1);
    auto before = fs::last_write_time(cacheFile);
    int32_t outcome;
    EXPECT_EQ(load(&outcome, &made), expected);
    EXPECT_EQ(outcome, wordCacheNotTried);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(fs::last_write_time(cacheFile), before);
}

// A cache folder that cannot be had or written: the list is read from its
// archive as before, with one note on standard error in the list's life.
TEST_F(WordCache, UnwritableCacheFolderLoadsAsBefore)
{
    const Answers expected = withoutCache();
    fs::create_directories(folder.file("c2/kroazer/" WORD_CACHE_FILE_NAME "/inside"));
    fs::create_directories(folder.file("c3"));
    writeFileBytes(folder.file("c3/kroazer"), bytesOf("a file"));
    writeFileBytes(folder.file("a-file"), bytesOf("a file"));

    struct Case {
        const char *what;
        const char *cacheHome; // in the test's folder; null: unset
        const char *home;
        bool fullDisk;
    } cases[] = {
        {"the cache home is a file", "a-file", "a-file", false},
        {"the program's folder in it is a file", "c3", "a-file", false},
        {"a folder in the cache's place", "c2", "a-file", false},
        {"a relative cache home, and a home that is a file", "", "a-file", false},
        {"neither a cache home nor a home", nullptr, nullptr, false},
        {"no room left for the cache", "c4", "a-file", true},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStderr();
        if (!c.cacheHome)
            unsetenv("XDG_CACHE_HOME");
        else if (!*c.cacheHome)
            setVariable("XDG_CACHE_HOME", "relative/cache");
        else
            setVariable("XDG_CACHE_HOME", folder.file(c.cacheHome));
        if (c.home)
            setVariable("HOME", folder.file(c.home));
        else
            unsetenv("HOME");
        rlimit previous{};
        if (c.fullDisk) {
            // Files may not grow past 4 KiB: writing the cache fails as on
            // a full disk.
            getrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = previous;
            small.rlim_cur = 4096;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        int32_t made;
        Answers got = load(nullptr, &made);
        if (c.fullDisk) {
            setrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, SIG_DFL);
        }
        EXPECT_EQ(got, expected) << c.what;
        EXPECT_EQ(made, 0) << c.what;
        EXPECT_EQ(got.unread, 0) << c.what;
        // One note at most in a list's life, and this one.
        const std::string notes = testing::internal::GetCapturedStderr();
        size_t lines = static_cast<size_t>(std::count(notes.begin(), notes.end(), '\n'));
        EXPECT_LE(lines, 1u) << c.what << ": " << notes;
        if (lines == 1) {
            EXPECT_EQ(notes.rfind("kroazer: note: cannot keep the word list's cache in ", 0), 0u) << notes;
        }
    }
    // Nothing but the cache's, left where it was.
    EXPECT_TRUE(fs::is_directory(folder.file("c2/kroazer/" WORD_CACHE_FILE_NAME "/inside")));
    EXPECT_EQ(fs::file_size(folder.file("c3/kroazer")), 6u);
    for (const char *c : {"c2/kroazer", "c4/kroazer"}) {
        std::error_code ignored;
        for (const auto &entry : fs::directory_iterator(folder.file(c), ignored))
            EXPECT_EQ(entry.path().filename(), WORD_CACHE_FILE_NAME) << "left in " << c;
    }
}

// kroazer on the real list: two processes that make the cache at once both
// answer right, and one cache results, which the next process uses.
TEST(WordCacheProcesses, TwoProcessesMakeTheCacheAtOnce)
{
    const std::string binDir = KROAZER_BIN_DIR;
    if (!fs::exists(binDir + "/vezed.dat"))
        GTEST_SKIP() << "no vezed.dat in " << binDir;
    TempFolder folder;
    ProcessOptions options;
    options.set = {"XDG_CACHE_HOME=" + folder.file("cache")};
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const std::vector<std::string> questions[] = {{"--list", "k...z"}, {"--all", "...a"}, {"ka.(r|l)"}};
    auto ask = [&](const std::vector<std::string> &question, bool cache) {
        std::vector<std::string> argv = {binDir + "/kroazer"};
        if (!cache)
            argv.push_back("--no-cache");
        argv.insert(argv.end(), question.begin(), question.end());
        return runProcess(argv, options);
    };
    std::vector<ProcessRun> expected;
    for (const auto &question : questions) {
        expected.push_back(ask(question, false));
        ASSERT_EQ(expected.back().status, 0) << expected.back().err;
        ASSERT_FALSE(expected.back().out.empty());
    }
    EXPECT_FALSE(fs::exists(folder.file("cache"))) << "--no-cache made a cache";

    for (int round = 0; round < 2; round++) {
        fs::remove_all(folder.file("cache"));
        ProcessRun first, second;
        std::thread one([&] { first = ask(questions[round], true); });
        std::thread two([&] { second = ask(questions[round + 1], true); });
        one.join();
        two.join();
        for (const ProcessRun *run : {&first, &second}) {
            const ProcessRun &want = expected[run == &first ? round : round + 1];
            EXPECT_EQ(run->status, 0) << run->err;
            EXPECT_EQ(run->out, want.out);
            EXPECT_EQ(run->err, "");
        }
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder.file("cache/kroazer")))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{WORD_CACHE_FILE_NAME});
        // The next process uses it rather than making it again.
        const std::string cache = folder.file("cache/kroazer/" WORD_CACHE_FILE_NAME);
        struct stat before {};
        ASSERT_EQ(stat(cache.c_str(), &before), 0);
        for (size_t q = 0; q < 3; q++) {
            ProcessRun warm = ask(questions[q], true);
            EXPECT_EQ(warm.out, expected[q].out);
            EXPECT_EQ(warm.err, "");
        }
        struct stat after {};
        ASSERT_EQ(stat(cache.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

// The help says where the cache lives and that it may go.
TEST(WordCacheProcesses, HelpTellsWhereTheCacheIs)
{
    ProcessRun help = runProcess({std::string(KROAZER_BIN_DIR) + "/kroazer", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--no-cache"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("$XDG_CACHE_HOME/kroazer/"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("~/.cache/kroazer/"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("%LOCALAPPDATA%\\kroazer\\"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("deleted at any time"), std::string::npos) << help.out;
}

// The real list loaded from its cache is the list loaded from its archive.
TEST_F(WordCache, RealListFromTheCacheIsTheListFromTheArchive)
{
    const std::string binDir = KROAZER_BIN_DIR;
    if (!fs::exists(binDir + "/vezed.dat"))
        GTEST_SKIP() << "no vezed.dat in " << binDir;
    winshimOverrideModuleFileName((binDir + "/kroazer").c_str());
    setDefaultOption(&WordListOptions::cacheSmallestText, 256 * 1024);
    const Answers expected = withoutCache();
    ASSERT_GT(expected.count, 100000u);
    int32_t outcome, made;
    EXPECT_TRUE(load(&outcome, &made) == expected);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(load(&outcome) == expected);
    EXPECT_EQ(outcome, wordCacheUsed);
}

} // namespace
