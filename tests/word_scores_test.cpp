// SPDX-License-Identifier: GPL-3.0-or-later
// The words' scores, French glosses and the user's own words, read from
// small archives packed at test time: entry 0 the list, 1 the scores, 2 the
// glosses.
#include "default_list.h"
#include "word_scores.h"

#include "archive_fixture.h"
#include "ordered_archive.h"
#include "vezed.h"
#include "winshim.h"
#include "word_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Five words; "l\xe9" holds é in Windows-1252.
const char listText[] = "Ar\r\nkazh\r\nkizhier\r\nMMXX\r\nloen\r\n";
// One digit for each line of listText with nothing between: Ar 2, kazh 5, kizhier 4, MMXX 1, loen
// 5.
const char scoresText[] = "25415";
// Each line is a line number counted from 0, a tab, the gloss and CR LF. So 1 is kazh and 4 is
// loen, and the other three words have no gloss.
const char glossesText[] = "1\tchat; f\xe9lin adj.\r\n4\tanimal, cheval\r\n";

// The list under test is the process's default one, so each test loads its own archive and
// TearDown releases it. Messages go to a temporary file in place of the usual stream, which lets
// told() read them back and count them.
class WordScoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        messages = std::tmpfile();
        ASSERT_NE(messages, nullptr);
        // Set before any load, so that whatever a load or a later question has to tell lands in
        // the file.
        setDefaultOption(&WordListOptions::messages, messages);
    }
    void TearDown() override
    {
        // The list goes before the stream it was given is closed, and the option is set back to
        // null so that no later load is handed a closed file.
        vezedExit();
        winshimOverrideModuleFileName(nullptr);
        setDefaultOption(&WordListOptions::messages, nullptr);
        std::fclose(messages);
    }

    // Loads a store from an archive of the given entries, in that order.
    void load(const std::vector<std::pair<std::string, std::string>> &entries)
    {
        // The place in the archive tells what an entry is, so the order of the pairs matters. A
        // failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_FALSE(makeOrderedArchive(folder, "vezed.dat", entries).empty());
        winshimOverrideModuleFileName(folder.file("kroazer").c_str());
        vezedInit();
        ASSERT_EQ(vezedDefaultUnread(), 0);
        // Every archive in these tests carries listText, whose five lines are numbered 0 to 4.
        // Words added by the user are numbered from 5 on, which later tests count on.
        ASSERT_EQ(defaultStore()->count, 5u);
    }
    void loadAll(const std::string &scores = scoresText, const std::string &glosses = glossesText)
    {
        load({{"vezed.txt", listText}, {"scores.txt", scores}, {"glosses.txt", glosses}});
    }

    // What was told so far, one string a line.
    std::vector<std::string> told()
    {
        std::fflush(messages);
        // C wants a flush or a change of position between writing and reading one stream. Going
        // back to the start also means that each call gives everything told since the file was
        // opened, not just what is new.
        std::rewind(messages);
        std::vector<std::string> lines;
        char buffer[1024];
        // fgets keeps the line feed, so expected lines end in "\n". A message of 1024 bytes or
        // more would come back as two entries and upset the counts.
        while (std::fgets(buffer, sizeof buffer, messages))
            lines.push_back(std::string(buffer));
        // Back to the end, so that the next message is added after the old ones rather than
        // written over them.
        std::fseek(messages, 0, SEEK_END);
        return lines;
    }

    std::string writeFile(const std::string &name, const std::string &text)
    {
        std::string path = folder.file(name);
        writeFileBytes(path, bytesOf(text));
        return path;
    }

    TempFolder folder;
    FILE *messages = nullptr;
};

// Scores of the store's own lines alone; words added by the user lie past count and are asked for
// one by one.
std::vector<int32_t> allScores()
{
    std::vector<int32_t> scores;
    for (uint32_t line = 0; line < defaultStore()->count; line++)
        scores.push_back(wordScore(defaultList(), line));
    return scores;
}

TEST_F(WordScoresTest, ScoresAreReadOneDigitALine)
{
    loadAll();
    EXPECT_EQ(allScores(), (std::vector<int32_t>{2, 5, 4, 1, 5}));
    // Returns 0 when the scores are good, also after they have been used; the damaged cases below
    // get 1.
    EXPECT_EQ(wordScoresLoad(defaultList()), 0);
    EXPECT_TRUE(told().empty());
}

// Missing or damaged scores: the default for every word, one warning line
// however many words are asked for, and the list itself unchanged.
TEST_F(WordScoresTest, MissingOrDamagedScoresGiveTheDefaultAndOneWarning)
{
    // Five words need exactly five digits from 1 to 9. One fault throws away the whole entry:
    // "25x15" does not even keep the 2 for Ar.
    const struct {
        const char *what;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"no scores entry", {{"vezed.txt", listText}}},
        {"one digit short", {{"vezed.txt", listText}, {"scores.txt", "2541"}}},
        {"one digit too many", {{"vezed.txt", listText}, {"scores.txt", "254155"}}},
        {"a byte that is no score", {{"vezed.txt", listText}, {"scores.txt", "25x15"}}},
        {"a zero: the list bans no word", {{"vezed.txt", listText}, {"scores.txt", "25015"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        load(c.entries);
        // All five words are asked for, and the load is then called outright, before the messages
        // are counted. A warning given per word or per call would show up as more than one line.
        EXPECT_EQ(allScores(), std::vector<int32_t>(5, wordScoreDefault));
        EXPECT_EQ(wordScoresLoad(defaultList()), 1);
        std::vector<std::string> lines = told();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("kroazer: warning: the word scores of "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("every word scores 3\n"), std::string::npos) << lines[0];
        const unsigned char *word;
        size_t length;
        ASSERT_EQ(wordListWord(defaultList(), 1, &word, &length), 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(word), length), "kazh");
        // Each case needs an empty message file, or the next count would include this warning. The
        // list is released before its stream is closed, and the option is pointed at the new file
        // before the next load.
        vezedExit();
        std::fclose(messages);
        messages = std::tmpfile();
        setDefaultOption(&WordListOptions::messages, messages);
    }
}

TEST_F(WordScoresTest, GlossesOfWordsWithSeveralSensesOneOrNone)
{
    loadAll();
    ASSERT_NE(wordGloss(defaultList(), 1), nullptr);
    EXPECT_STREQ(wordGloss(defaultList(), 1), "chat; f\xe9lin adj.");
    ASSERT_NE(wordGloss(defaultList(), 4), nullptr);
    EXPECT_STREQ(wordGloss(defaultList(), 4), "animal, cheval");
    for (uint32_t line : {0u, 2u, 3u, 5u, 999u})
        EXPECT_EQ(wordGloss(defaultList(), line), nullptr) << line;
    EXPECT_TRUE(told().empty());
}

TEST_F(WordScoresTest, DamagedGlossesGiveNoneAndOneWarning)
{
    const struct {
        const char *what;
        const char *glosses;
    } cases[] = {
        {"lines not ascending", "4\tanimal\r\n1\tchat\r\n"},
        {"a line past the list", "1\tchat\r\n5\tanimal\r\n"},
        {"no tab", "1 chat\r\n"},
        {"no number", "\tchat\r\n"},
        {"an empty gloss", "1\t\r\n"},
        {"a bare line feed", "1\tchat\n"},
        {"no line end", "1\tchat"},
        {"a control character", "1\tch\x01" "at\r\n"},
        {"a huge number", "99999999999999999999\tchat\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        loadAll(scoresText, c.glosses);
        EXPECT_EQ(wordGloss(defaultList(), 1), nullptr);
        EXPECT_EQ(wordGloss(defaultList(), 4), nullptr);
        EXPECT_EQ(wordGlossesLoad(defaultList()), 1);
        std::vector<std::string> lines = told();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("kroazer: warning: the French glosses of "), std::string::npos) << lines[0];
        // The scores do not depend on the glosses.
        EXPECT_EQ(allScores(), (std::vector<int32_t>{2, 5, 4, 1, 5}));
        vezedExit();
        std::fclose(messages);
        messages = std::tmpfile();
        setDefaultOption(&WordListOptions::messages, messages);
    }
}

int32_t collectLine(uint32_t line, const char *, void *context)
{
    static_cast<std::vector<uint32_t> *>(context)->push_back(line);
    return 0;
}

TEST_F(WordScoresTest, MeaningsAreFoundWithCapitalsAndAccentsFolded)
{
    loadAll();
    // Both the question and the gloss are folded, so FELIN meets f\xe9lin. A match may span
    // several words or take in punctuation, but must begin and end at word edges: "che" is refused
    // though cheval begins with it.
    const struct {
        const char *text;
        std::vector<uint32_t> lines;
    } cases[] = {
        {"chat", {1}}, {"CHAT", {1}}, {"FELIN", {1}}, {"f\xc9lin", {1}}, {"adj", {1}}, {"adj.", {1}},
        {"animal, cheval", {4}}, {"cheval", {4}}, {"chien", {}},
        {"a", {}}, {"hat", {}}, {"che", {}}, {"chat;", {1}}, // whole words only
    };
    for (const auto &c : cases) {
        std::vector<uint32_t> lines;
        EXPECT_EQ(wordGlossesHolding(defaultList(), c.text, collectLine, &lines), static_cast<int32_t>(c.lines.size())) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST_F(WordScoresTest, FoldingOfWindows1252Letters)
{
    // Folding can lengthen a text, as \xe6 becomes "ae" and \x9c becomes "oe", so a buffer of the
    // source's size may be too small.
    const struct {
        const char *text;
        const char *folded;
    } cases[] = {
        {"\xc9l\xe8ve", "eleve"}, {"C\xe6sar", "caesar"}, {"\x8c" "uvre \x9c" "il", "oeuvre oeil"},
        {"Gar\xc7on", "garcon"}, {"\xf1\xd1\xf9\xd9", "nnuu"}, {"l\x92" "eau", "l'eau"}, {"", ""},
    };
    for (const auto &c : cases) {
        char folded[32];
        EXPECT_EQ(wordGlossFold(c.text, folded, sizeof folded), std::strlen(c.folded)) << c.text;
        EXPECT_STREQ(folded, c.folded);
    }
    // Cut to the room given, and still terminated.
    char small[4];
    // The return value is the full folded length, here 6 for "oeoeoe", whatever the room. A result
    // not below the buffer's size therefore means the text was cut, and the cut may split a pair,
    // as in "oeo".
    EXPECT_EQ(wordGlossFold("\x9c\x9c\x9c", small, sizeof small), 6u);
    EXPECT_STREQ(small, "oeo");
}

int32_t collectWord(const char *word, uint32_t length, uint32_t line, void *context)
{
    // Callers may treat the word as a C string: it ends in a null byte exactly where length says.
    EXPECT_EQ(std::strlen(word), length);
    static_cast<std::vector<std::pair<std::string, uint32_t>> *>(context)->push_back({word, line});
    return 0;
}

TEST_F(WordScoresTest, UserWordsAddBanAndRescoreAndBadLinesAreNamed)
{
    loadAll();
    // Line ends are mixed, and the file opens with a UTF-8 byte order mark that must not become
    // part of kazh. Literals are split where a letter such as the "a" of "ako" would be read as
    // part of the hex escape before it.
    std::string path = writeFile("words.txt",
                                 "\xEF\xBB\xBF" "kazh\t0\r\n"  // bans a store word
                                 "loen\t7\n"                    // rescores one
                                 "\n"                           // empty: passed over
                                 "# a comment\n"
                                 "kroazer\n"                    // added, default score
                                 "ge\xc3\xb1ver\t2\n"           // added, UTF-8 ñ
                                 "gwerz\t12\n"                  // line 7: bad score
                                 "\tfour\n"                     // 8: no word
                                 "two words\t3\n"               // 9: a space
                                 "\xe2\x82\xac" "uro\n"         // 10: the euro sign fits
                                 "\xc5\x9d" "ako\n"             // 11: s circumflex cannot be held
                                 "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n" // 12: 63 bytes
                                 "dour\tx\n"                    // 13: bad score
                                 "kroazer\t6\n"                 // 14: named again
                                 "ti\t 3 ");                    // 15: spaces around, no line end
    EXPECT_EQ(userWordsLoad(defaultList(), path.c_str()), 7);
    std::vector<std::string> lines = told();
    // Empty lines and comments count towards the line numbers, so the numbers told match what an
    // editor shows.
    const std::vector<std::pair<int, std::string>> bad = {
        {7, "the score after the tab is not a whole number from 0 to 9"},
        {8, "no word before the tab"},
        {9, "the word holds a space"},
        {11, "the word holds a character that the word list cannot hold"},
        {12, "the word is longer than 62 bytes"},
        {13, "the score after the tab is not a whole number from 0 to 9"},
    };
    ASSERT_EQ(lines.size(), bad.size());
    for (size_t i = 0; i < bad.size(); i++)
        EXPECT_EQ(lines[i], "kroazer: " + path + ":" + std::to_string(bad[i].first) + ": " + bad[i].second +
                                "; line skipped\n");

    // kazh falls from 5 to 0 and loen rises from 5 to 7; the other three keep the archive's
    // scores.
    EXPECT_EQ(allScores(), (std::vector<int32_t>{2, 0, 4, 1, 7}));
    EXPECT_EQ(userWordScore(defaultList(), 1), 0);
    // -1 means the user said nothing about the word, as opposed to 0, which bans it. Ar then keeps
    // its 2 from the archive.
    EXPECT_EQ(userWordScore(defaultList(), 0), -1);
    ASSERT_EQ(userWordsAdded(defaultList()), 4u);
    // Words are kept in the list's own Windows-1252, not the file's UTF-8: C3 B1 becomes F1, and
    // the three bytes of the euro sign become 80.
    const std::vector<std::pair<std::string, int32_t>> added = {
        {"kroazer", 6}, {"ge\xf1ver", 2}, {"\x80uro", wordScoreUserDefault}, {"ti", 3}};
    for (uint32_t i = 0; i < added.size(); i++) {
        EXPECT_STREQ(userWordAdded(defaultList(), i), added[i].first.c_str());
        EXPECT_EQ(wordScore(defaultList(), 5 + i), added[i].second);
    }
    EXPECT_EQ(userWordAdded(defaultList(), 4), nullptr);
    // The added words hold 5 to 8, so 9 belongs to no word, and such a number scores as banned.
    EXPECT_EQ(wordScore(defaultList(), 9), wordScoreBanned);

    std::vector<std::pair<std::string, uint32_t>> found;
    // Only added words are searched here, so kazh and kizhier do not turn up though the pattern
    // fits them. A pattern that cannot be read gives -1, to be told apart from 0 words found.
    EXPECT_EQ(searchUserWords(defaultList(), "k.*", collectWord, &found), 1);
    EXPECT_EQ(found, (std::vector<std::pair<std::string, uint32_t>>{{"kroazer", 5}}));
    EXPECT_EQ(searchUserWords(defaultList(), "(", collectWord, &found), -1);
}

TEST_F(WordScoresTest, BannedAddedWordsAreNotFoundAndFilesAddUp)
{
    loadAll();
    EXPECT_EQ(userWordsLoad(defaultList(), writeFile("a.txt", "geriou\nmorvan\t4\n").c_str()), 2);
    // The second file bans a word that the first one added and rescores a store word; both lines
    // count as taken.
    EXPECT_EQ(userWordsLoad(defaultList(), writeFile("b.txt", "geriou\t0\nloen\t1\n").c_str()), 2);
    std::vector<std::pair<std::string, uint32_t>> found;
    EXPECT_EQ(searchUserWords(defaultList(), "[gm].*", collectWord, &found), 1);
    // geriou, though banned, still holds number 5, so morvan stays at 6. Numbers handed out do not
    // shift when a word is banned.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, uint32_t>>{{"morvan", 6}}));
    EXPECT_EQ(wordScore(defaultList(), 4), 1);
    EXPECT_TRUE(told().empty());
}

TEST_F(WordScoresTest, AnUnreadableWordsFileIsToldOnOneLine)
{
    loadAll();
    std::string missing = folder.file("none.txt");
    EXPECT_EQ(userWordsLoad(defaultList(), missing.c_str()), -1);
    // A folder can be opened for reading on some systems and fail only when read, so it is tried
    // apart from the missing file. Both give -1, which no count of lines taken can be.
    EXPECT_EQ(userWordsLoad(defaultList(), folder.path().c_str()), -1);
    EXPECT_EQ(told(), (std::vector<std::string>{"kroazer: cannot read the words file " + missing + "\n",
                                                "kroazer: cannot read the words file " + folder.path() + "\n"}));
    EXPECT_EQ(userWordsAdded(defaultList()), 0u);
}

TEST_F(WordScoresTest, TheDefaultWordsFileFollowsXdgConfigHome)
{
    // The values are copied because setenv may invalidate what getenv returned. hadConfig tells an
    // unset variable from an empty one, which the copy alone cannot.
    std::string savedConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    bool hadConfig = std::getenv("XDG_CONFIG_HOME") != nullptr;
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    // An empty or relative XDG_CONFIG_HOME is treated like an unset one and falls back to .config
    // under HOME. With HOME empty as well there is no path: the call returns 1 and leaves an empty
    // string.
    const struct {
        const char *config; // null: unset
        const char *home;
        const char *path;
    } cases[] = {
        {"/x/conf", "/home/u", "/x/conf/kroazer/words.txt"},
        {nullptr, "/home/u", "/home/u/.config/kroazer/words.txt"},
        {"relative", "/home/u", "/home/u/.config/kroazer/words.txt"},
        {"", "/home/u", "/home/u/.config/kroazer/words.txt"},
        {nullptr, "", ""},
    };
    for (const auto &c : cases) {
        if (c.config)
            setenv("XDG_CONFIG_HOME", c.config, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", c.home, 1);
        char path[512];
        EXPECT_EQ(userWordsDefaultPath(path, sizeof path), c.path[0] ? 0 : 1) << c.path;
        EXPECT_STREQ(path, c.path);
    }
    // The last case left XDG_CONFIG_HOME unset, so the path would be
    // /home/u/.config/kroazer/words.txt, far over 8 bytes. Too little room gives an empty string,
    // never a cut path that could name another file.
    char tiny[8];
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(userWordsDefaultPath(tiny, sizeof tiny), 1);
    EXPECT_STREQ(tiny, "");
    if (hadConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
