// SPDX-License-Identifier: GPL-3.0-or-later
// The word store: vezedInit finds vezed.dat beside the executable, indexes
// its lines, and vezedExit gives every block back.
#include "default_list.h"
#include "word_store.h"

#include "archive_fixture.h"
#include "box_recorder.h"
#include "candidates.h"
#include "search.h"
#include "vezed.h"
#include "winshim.h"
#include "word_scores.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each test starts and ends without a store, with the real module name and
// no allocation limit, and gives back every global block it took.
class WordStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        ASSERT_EQ(defaultStore(), nullptr);
        liveBefore = winshimLiveGlobalBlocks();
    }
    void TearDown() override
    {
        winshimLimitGlobalAllocs(-1);
        EXPECT_EQ(vezedExit(), 0);
        winshimOverrideModuleFileName(nullptr);
        EXPECT_EQ(defaultStore(), nullptr);
        EXPECT_EQ(winshimLiveGlobalBlocks(), liveBefore);
    }

    // Packs text as the vezed.dat of folder/name and returns the name of an
    // executable beside it.
    std::string executableBesideWords(const std::string &text, const std::string &name = "words")
    {
        std::string sub = folder.file(name);
        std::filesystem::create_directories(sub);
        std::string archive = makeArchive(folder, name + "/vezed.dat", "-m0=LZMA", {{"words.txt", text}});
        EXPECT_FALSE(archive.empty());
        return sub + "/kroazer";
    }

    TempFolder folder;
    long liveBefore = 0;
};

// The store holds text with a line starting at each of offsets, the last
// offset being the end of the text.
void expectStore(const std::string &text, const std::vector<uint32_t> &offsets, const std::string &what)
{
    ASSERT_NE(defaultStore(), nullptr) << what;
    ASSERT_EQ(defaultStore()->count + 1, offsets.size()) << what;
    ASSERT_NE(defaultStore()->lines, nullptr) << what;
    if (text.empty()) {
        EXPECT_EQ(defaultStore()->data, nullptr) << what;
        EXPECT_EQ(defaultStore()->lines[0], defaultStore()->data) << what;
        return;
    }
    ASSERT_NE(defaultStore()->data, nullptr) << what;
    EXPECT_EQ(std::memcmp(defaultStore()->data, text.data(), text.size()), 0) << what;
    for (size_t line = 0; line < offsets.size(); line++)
        EXPECT_EQ(defaultStore()->lines[line] - defaultStore()->data, static_cast<long>(offsets[line])) << what << " line " << line;
}

void expectEmptyStore(const std::string &what)
{
    ASSERT_NE(defaultStore(), nullptr) << what;
    EXPECT_EQ(defaultStore()->count, 0u) << what;
    ASSERT_NE(defaultStore()->lines, nullptr) << what;
    EXPECT_EQ(defaultStore()->lines[0], nullptr) << what;
    EXPECT_EQ(defaultStore()->data, nullptr) << what;
}

TEST_F(WordStoreTest, IndexesEveryLine)
{
    struct Case {
        std::string text;
        std::vector<uint32_t> offsets;
    } cases[] = {
        {"ab\r\ncd\r\n", {0, 4, 8}},
        {"", {0}},
        {"\r\n", {0, 2}},                   // a line that is only CR LF
        {"ab\r\n\r\ncd\r\n", {0, 4, 6, 10}},
        {"ab\r\ncd", {0, 4, 6}},            // the last line without a line feed
        {"ab\r\ncd\r", {0, 4, 7}},
        {"abc", {0, 3}},
        {"\n\n", {0, 1, 2}},
        {std::string("ki\xf1\r\nd\xf9r\r\n"), {0, 5, 10}},
    };
    int index = 0;
    for (const Case &c : cases) {
        std::string name = "case" + std::to_string(index++);
        winshimOverrideModuleFileName(executableBesideWords(c.text, name).c_str());
        EXPECT_EQ(vezedInit(), 0);
        expectStore(c.text, c.offsets, name);
        EXPECT_EQ(vezedDefaultUnread(), 0) << name; // an empty list too was read
        ASSERT_NE(defaultStore(), nullptr);
        EXPECT_STREQ(defaultStore()->archivePath, folder.file(name + "/vezed.dat").c_str());
        EXPECT_EQ(vezedExit(), 0);
        EXPECT_EQ(defaultStore(), nullptr);
        EXPECT_EQ(winshimLiveGlobalBlocks(), liveBefore) << name;
    }
}

TEST_F(WordStoreTest, LoadsTheArchiveItIsGiven)
{
    winshimOverrideModuleFileName(folder.file("nowhere/kroazer").c_str());
    EXPECT_EQ(vezedInit(), 0);
    expectEmptyStore("no vezed.dat");
    std::string first = makeArchive(folder, "first.dat", "-m0=Copy", {{"w.txt", "ab\r\ncd\r\n"}});
    std::string second = makeArchive(folder, "second.dat", "-m0=LZMA", {{"w.txt", "xyz\r\n"}});
    EXPECT_EQ(wordListLoad(defaultList(), first.c_str()), 0);
    expectStore("ab\r\ncd\r\n", {0, 4, 8}, "first");
    EXPECT_STREQ(defaultStore()->archivePath, first.c_str());
    // A second load replaces the first, which is released.
    EXPECT_EQ(wordListLoad(defaultList(), second.c_str()), 0);
    expectStore("xyz\r\n", {0, 5}, "second");
    EXPECT_EQ(wordListLoad(defaultList(), folder.file("absent.dat").c_str()), 1);
    expectEmptyStore("absent");
    EXPECT_EQ(vezedExit(), 0);
    EXPECT_EQ(defaultList(), nullptr); // the handle is gone with its list
}

TEST_F(WordStoreTest, InitExitInitGivesAFreshStore)
{
    winshimOverrideModuleFileName(executableBesideWords("aval\r\nbara\r\n").c_str());
    EXPECT_EQ(vezedInit(), 0);
    expectStore("aval\r\nbara\r\n", {0, 6, 12}, "first init");
    long loaded = winshimLiveGlobalBlocks();
    EXPECT_EQ(loaded, liveBefore + 3); // the record, the line table, the data
    EXPECT_EQ(vezedExit(), 0);
    EXPECT_EQ(defaultStore(), nullptr);
    EXPECT_EQ(winshimLiveGlobalBlocks(), liveBefore);
    EXPECT_EQ(vezedInit(), 0);
    expectStore("aval\r\nbara\r\n", {0, 6, 12}, "second init");
    EXPECT_EQ(winshimLiveGlobalBlocks(), loaded);
}

TEST_F(WordStoreTest, InitWhileLoadedReleasesTheOldStore)
{
    winshimOverrideModuleFileName(executableBesideWords("aval\r\nbara\r\n").c_str());
    EXPECT_EQ(vezedInit(), 0);
    long loaded = winshimLiveGlobalBlocks();
    EXPECT_EQ(vezedInit(), 0);
    EXPECT_EQ(vezedInit(), 0);
    expectStore("aval\r\nbara\r\n", {0, 6, 12}, "third init");
    EXPECT_EQ(winshimLiveGlobalBlocks(), loaded);
}

TEST_F(WordStoreTest, ExitWithoutStoreDoesNothing)
{
    EXPECT_EQ(vezedExit(), 0);
    EXPECT_EQ(vezedExit(), 0);
    EXPECT_EQ(defaultStore(), nullptr);
    EXPECT_EQ(winshimLiveGlobalBlocks(), liveBefore);
}

TEST_F(WordStoreTest, MissingArchiveGivesAnEmptyStore)
{
    winshimOverrideModuleFileName(folder.file("kroazer").c_str());
    EXPECT_EQ(vezedInit(), 0);
    expectEmptyStore("missing vezed.dat");
    EXPECT_EQ(vezedDefaultUnread(), 1);
    EXPECT_STREQ(defaultStore()->archivePath, folder.file("vezed.dat").c_str());
    EXPECT_EQ(winshimLiveGlobalBlocks(), liveBefore + 2); // the record and its one-entry table
}

TEST_F(WordStoreTest, DamagedArchiveGivesAnEmptyStore)
{
    std::string executable = executableBesideWords("aval\r\nbara\r\n");
    std::string archive = folder.file("words/vezed.dat");
    Bytes bytes = readFileBytes(archive);
    ASSERT_GT(bytes.size(), 40u);
    bytes[40] ^= 0x10;
    writeFileBytes(archive, bytes);
    winshimOverrideModuleFileName(executable.c_str());
    EXPECT_EQ(vezedInit(), 0);
    expectEmptyStore("damaged vezed.dat");
}

// A word list that cannot be read is no list of no words: every search
// says so in an error box that names the file, and gives -1.
TEST_F(WordStoreTest, UnreadableListIsReportedByEverySearch)
{
    // Stored without compression, so that the archive is longer than its
    // longest cut.
    std::string text = "aval\r\nbara\r\n";
    for (int i = 0; i < 200; i++)
        text += "w" + std::to_string(1000 + i) + "\r\n";
    std::filesystem::create_directories(folder.file("words"));
    const std::string archive = makeArchive(folder, "words/vezed.dat", "-m0=Copy", {{"words.txt", text}});
    ASSERT_FALSE(archive.empty());
    const std::string executable = folder.file("words/kroazer");
    const Bytes good = readFileBytes(archive);
    ASSERT_GT(good.size(), 1000u) << "the fixture must be big enough to cut at 1000 bytes";
    Bytes flipped = good;
    flipped[good.size() / 2] ^= 0x01;

    struct Case {
        const char *what;
        Bytes bytes;
        bool folder; // a folder named vezed.dat
    } cases[] = {
        {"cut at 1 byte", Bytes(good.begin(), good.begin() + 1), false},
        {"cut at 100 bytes", Bytes(good.begin(), good.begin() + 100), false},
        {"cut at 1000 bytes", Bytes(good.begin(), good.begin() + 1000), false},
        {"a byte flipped in the middle", flipped, false},
        {"empty file", Bytes(), false},
        {"a plain 7z signature", sevenZipSignature, false},
        {"a folder", Bytes(), true},
        {"missing", Bytes(), false},
    };
    MessageBoxPresenter previous = winshimSetMessageBoxPresenter(recordBox);
    winshimOverrideModuleFileName(executable.c_str());
    for (const Case &c : cases) {
        std::filesystem::remove_all(archive);
        if (c.folder)
            std::filesystem::create_directory(archive);
        else if (std::string(c.what) != "missing")
            writeFileBytes(archive, c.bytes);
        boxes.clear();
        EXPECT_EQ(vezedInit(), 0);
        EXPECT_EQ(vezedDefaultUnread(), 1) << c.what;
        EXPECT_EQ(vezedGeriou("aval"), -1) << c.what;
        EXPECT_EQ(vezedGeriou("...."), -1) << c.what;
        ASSERT_EQ(boxes.size(), 2u) << c.what;
        for (const Box &box : boxes) {
            EXPECT_EQ(box.caption, "Fazi...") << c.what;
            EXPECT_EQ(box.flags, MB_OK | MB_ICONERROR) << c.what;
            EXPECT_EQ(box.text, "N'eus ket bet gallet lenn roll ar gerio\xF9 : " + archive) << c.what;
        }
        EXPECT_EQ(vezedExit(), 0);
        EXPECT_EQ(vezedDefaultUnread(), 0);
    }

    // The whole list again: found, with no error box.
    std::filesystem::remove_all(archive);
    writeFileBytes(archive, good);
    boxes.clear();
    EXPECT_EQ(vezedInit(), 0);
    EXPECT_EQ(vezedDefaultUnread(), 0);
    EXPECT_EQ(vezedGeriou("aval"), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, " - aval");
    EXPECT_EQ(vezedExit(), 0);

    // A list that was read and holds no word is an answer, not an error.
    std::string empty = executableBesideWords("", "empty");
    winshimOverrideModuleFileName(empty.c_str());
    boxes.clear();
    EXPECT_EQ(vezedInit(), 0);
    EXPECT_EQ(vezedGeriou("...."), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Rollad gerio\xF9 a glot mat...");
    EXPECT_EQ(boxes[0].text, "");
    EXPECT_EQ(vezedExit(), 0);

    // When the path itself cannot be made, the box names the file alone.
    winshimOverrideModuleFileName((std::string(600, 'd') + "/kroazer").c_str());
    boxes.clear();
    EXPECT_EQ(vezedInit(), 0);
    EXPECT_EQ(vezedGeriou("...."), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "N'eus ket bet gallet lenn roll ar gerio\xF9 : vezed.dat");
    winshimSetMessageBoxPresenter(previous);
}

// The archive beside the executable is found wherever the current folder is,
// and a name without a separator is taken as the folder itself.
TEST_F(WordStoreTest, ArchiveIsLookedForBesideTheExecutable)
{
    std::string executable = executableBesideWords("ab\r\n", "kroazer");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder.path().c_str()), 0);

    struct Case {
        std::string moduleName;
        std::string archivePath;
        bool loads;
    } cases[] = {
        {executable, folder.file("kroazer/vezed.dat"), true},
        {"kroazer", "kroazer/vezed.dat", true},         // no separator: the whole name is the folder
        {"kroazer/", "kroazer/vezed.dat", true},
        {"other", "other/vezed.dat", false},
        {"", "/vezed.dat", std::filesystem::exists("/vezed.dat")},
    };
    for (const Case &c : cases) {
        winshimOverrideModuleFileName(c.moduleName.c_str());
        EXPECT_EQ(vezedInit(), 0);
        ASSERT_NE(defaultStore(), nullptr);
        EXPECT_STREQ(defaultStore()->archivePath, c.archivePath.c_str()) << c.moduleName;
        if (c.loads) {
            expectStore("ab\r\n", {0, 4}, c.moduleName);
        } else {
            expectEmptyStore(c.moduleName);
        }
        EXPECT_EQ(vezedExit(), 0);
    }
    EXPECT_EQ(chdir(previous), 0);
}

// A folder path of exactly length characters below the test's folder,
// starting with its "limit" folder, in parts short enough for the file
// system.
std::string folderOfLength(const TempFolder &folder, size_t length)
{
    std::string path = folder.file("limit");
    while (length - path.size() > 201) {
        size_t part = length - path.size() - 151 == 1 ? 149 : 150; // never leave 1 to go
        path += "/" + std::string(part, 'd');
    }
    path += "/" + std::string(length - path.size() - 1, 'e');
    return path;
}

TEST_F(WordStoreTest, ExecutableFolderAtAndBeyondThePathLimit)
{
    // 501 characters of folder, a separator and "vezed.dat" fill the
    // 512-byte path with its terminator.
    struct Case {
        size_t folderLength;
        size_t nameLength; // of the executable's own name
        bool loads;
    } cases[] = {
        {400, 7, true},
        {501, 7, true},
        {501, 9, true},    // a module name of 511 characters, not cut
        {501, 10, false},  // 512 characters: GetModuleFileNameA cuts it
        {502, 5, false},   // the folder leaves no room for "/vezed.dat"
        {600, 7, false},
        {3000, 7, false},
    };
    for (const Case &c : cases) {
        std::string sub = folderOfLength(folder, c.folderLength);
        ASSERT_EQ(sub.size(), c.folderLength);
        std::filesystem::create_directories(sub);
        std::string archive = makeArchive(folder, "limit.dat", "-m0=LZMA", {{"w.txt", "ab\r\n"}});
        ASSERT_FALSE(archive.empty());
        std::filesystem::copy_file(archive, sub + "/vezed.dat", std::filesystem::copy_options::overwrite_existing);
        std::string moduleName = sub + "/" + std::string(c.nameLength, 'k');
        std::string what = std::to_string(c.folderLength) + "+" + std::to_string(c.nameLength);
        winshimOverrideModuleFileName(moduleName.c_str());
        EXPECT_EQ(vezedInit(), 0);
        if (c.loads) {
            expectStore("ab\r\n", {0, 4}, what);
            EXPECT_STREQ(defaultStore()->archivePath, (sub + "/vezed.dat").c_str());
        } else {
            expectEmptyStore(what);
            EXPECT_STREQ(defaultStore()->archivePath, "") << what;
        }
        EXPECT_EQ(vezedDefaultUnread(), c.loads ? 0 : 1) << what;
        EXPECT_EQ(vezedExit(), 0);
        std::filesystem::remove_all(folder.file("limit"));
    }
}

TEST_F(WordStoreTest, BlockThatCannotBeHadGivesAnEmptyStore)
{
    const std::string text = "aval\r\nbara\r\nchase\r\n";
    winshimOverrideModuleFileName(executableBesideWords(text).c_str());
    bool loaded = false;
    for (long allowed = 0; allowed < 200 && !loaded; allowed++) {
        std::string what = "allowed " + std::to_string(allowed);
        winshimLimitGlobalAllocs(allowed);
        EXPECT_EQ(vezedInit(), 0);
        winshimLimitGlobalAllocs(-1);
        if (allowed == 0) {
            // Not even the record: no store, and every later call copes.
            EXPECT_EQ(defaultStore(), nullptr);
            EXPECT_EQ(vezedDefaultUnread(), 1);
            EXPECT_EQ(defaultStore(), nullptr);
        } else if (defaultStore()->count == 0) {
            expectEmptyStore(what);
            EXPECT_EQ(vezedDefaultUnread(), 1) << what;
        } else {
            expectStore(text, {0, 6, 12, 19}, what);
            loaded = true;
        }
        EXPECT_EQ(vezedExit(), 0);
        EXPECT_EQ(winshimLiveGlobalBlocks(), liveBefore) << what;
    }
    EXPECT_TRUE(loaded);
}

// The word list that the build makes from the Breton dictionary.
TEST_F(WordStoreTest, LoadsTheRealWordList)
{
    std::string binDir = KROAZER_BIN_DIR;
    if (!std::filesystem::exists(binDir + "/vezed.dat") || !std::filesystem::exists(binDir + "/vezed.count"))
        GTEST_SKIP() << "no vezed.dat in " << binDir;
    Bytes countText = readFileBytes(binDir + "/vezed.count");
    unsigned long expected = std::stoul(std::string(countText.begin(), countText.end()));
    ASSERT_GT(expected, 0ul);

    winshimOverrideModuleFileName((binDir + "/kroazer").c_str());
    EXPECT_EQ(vezedInit(), 0);
    ASSERT_NE(defaultStore(), nullptr);
    EXPECT_EQ(defaultStore()->count, expected);
    ASSERT_GT(defaultStore()->count, 0u);
    // Every line is a word of 1 to 62 bytes ended by CR LF.
    for (uint32_t line = 0; line < defaultStore()->count; line++) {
        const unsigned char *start = defaultStore()->lines[line];
        long length = defaultStore()->lines[line + 1] - start;
        ASSERT_GE(length, 3) << "line " << line;
        ASSERT_LE(length, 64) << "line " << line;
        ASSERT_EQ(start[length - 2], '\r') << "line " << line;
        ASSERT_EQ(start[length - 1], '\n') << "line " << line;
    }
}

} // namespace

namespace {

int32_t keepWord(const char *word, uint32_t length, uint32_t, void *context)
{
    static_cast<std::vector<std::string> *>(context)->emplace_back(word, length);
    return 0;
}

std::vector<std::string> wordsFitting(WordList *list, const char *pattern)
{
    std::vector<std::string> words;
    EXPECT_GE(searchCandidates(list, pattern, keepWord, &words), 0) << pattern;
    return words;
}

// Two lists open at once keep their own words, index, user's words and
// outcome: neither search nor release of one touches the other, nor the
// default handle.
TEST_F(WordStoreTest, TwoListsAtOnceKeepTheirOwn)
{
    std::string first = makeArchive(folder, "first.dat", "-m0=Copy", {{"w.txt", "aval\r\nbara\r\nkaer\r\n"}});
    std::string second = makeArchive(folder, "second.dat", "-m0=LZMA", {{"w.txt", "kaer\r\nkoad\r\n"}});
    WordListOptions options;
    options.cacheOff = true;
    WordList *one = wordListOpen(&options);
    WordList *two = wordListOpen(&options);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(wordListLoad(one, first.c_str()), wordListOk);
    EXPECT_EQ(wordListLoad(two, second.c_str()), wordListOk);
    EXPECT_EQ(wordListLoad(two, folder.file("absent.dat").c_str()), wordListUnreadable);
    EXPECT_TRUE(wordListUnread(two));
    EXPECT_FALSE(wordListUnread(one));
    EXPECT_EQ(wordListLoad(two, second.c_str()), wordListOk);
    EXPECT_FALSE(wordListUnread(two));
    EXPECT_EQ(wordListCount(one), 3u);
    EXPECT_EQ(wordListCount(two), 2u);
    EXPECT_STREQ(wordListPath(two), second.c_str());

    const std::string words = folder.file("mine.txt");
    FILE *file = std::fopen(words.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("kig\t8\nkaer\t0\n", file);
    std::fclose(file);
    EXPECT_EQ(userWordsLoad(two, words.c_str()), 2);
    EXPECT_EQ(userWordsAdded(one), 0u);
    EXPECT_EQ(userWordsAdded(two), 1u);
    EXPECT_EQ(userWordScore(one, 2), -1);    // kaer in the first: not named
    EXPECT_EQ(userWordScore(two, 0), 0);     // kaer in the second: banned
    EXPECT_EQ(userWordScore(two, 2), 8);     // kig, added after the list

    EXPECT_EQ(wordsFitting(one, "k..."), std::vector<std::string>({"kaer"}));
    EXPECT_EQ(wordsFitting(two, "k..."), std::vector<std::string>({"kaer", "koad"}));
    EXPECT_EQ(wordsFitting(one, "....."), std::vector<std::string>());
    wordListClose(one);
    EXPECT_EQ(wordsFitting(two, "..a."), std::vector<std::string>({"koad"}));
    EXPECT_EQ(defaultList(), nullptr);
    wordListClose(two);
}

} // namespace
