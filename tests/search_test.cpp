// SPDX-License-Identifier: GPL-3.0-or-later
// vezedGeriou over small word lists made here, its boxes caught by a
// recording presenter.
#include "default_list.h"
#include "candidates.h"
#include "search.h"
#include "search_index.h"
#include "vezed.h"
#include "winshim.h"
#include "word_store.h"
#include "word_store_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs patterns over word lists kept in memory and checks the count returned and the exact box
// shown. The fixture routes message boxes to a recorder that appends them to one shared vector, so
// a test clears it, searches, then reads its first entry. Presenter and store both outlive a test,
// so they are set up before the search and put back after it. The last test searches through a
// callback instead and expects no box at all.
struct Box {
    std::string text, caption;
    UINT flags;
};
std::vector<Box> boxes;

// The braces copy both strings into the record, so a check can read them after the caller's
// buffers are gone. IDOK answers as if the user had closed the box, and every box must come
// without an owner window.
int recordBox(HWND owner, const char *text, const char *caption, UINT flags)
{
    EXPECT_EQ(owner, nullptr);
    boxes.push_back({text, caption, flags});
    return IDOK;
}

// Searches over a word store made in memory.
class Search : public testing::Test {
protected:
    void SetUp() override
    {
        // The vector is global, so boxes from an earlier test would otherwise break the checks for
        // exactly one box.
        boxes.clear();
        previous = winshimSetMessageBoxPresenter(recordBox);
    }
    void TearDown() override
    {
        winshimSetMessageBoxPresenter(previous);
        store.unload();
    }

    void load(const std::string &text) { store.load(text); }
    void loadWords(const std::vector<std::string> &words) { store.loadWords(words); }

    // Pads to three digits, so 7 gives "w007" and the pattern "w..." fits all numbers up to 999;
    // 1000 would be one byte too long for it.
    static std::string numbered(int n)
    {
        char word[16];
        std::snprintf(word, sizeof word, "w%03d", n);
        return word;
    }

    MessageBoxPresenter previous = nullptr;
    MemoryWordStore store;
};

const char resultCaption[] = "Rollad gerio\xF9 a glot mat...";

// The list of the 200 words w001 ... w200, as the box shows it: a separator
// in front of every word, nine words on the first line, ten on each of the
// next nineteen, the 200th alone on the last, and no line end at the end.
const char twoHundredWords[] =
    " - w001 - w002 - w003 - w004 - w005 - w006 - w007 - w008 - w009\r\n"
    "w010 - w011 - w012 - w013 - w014 - w015 - w016 - w017 - w018 - w019\r\n"
    "w020 - w021 - w022 - w023 - w024 - w025 - w026 - w027 - w028 - w029\r\n"
    "w030 - w031 - w032 - w033 - w034 - w035 - w036 - w037 - w038 - w039\r\n"
    "w040 - w041 - w042 - w043 - w044 - w045 - w046 - w047 - w048 - w049\r\n"
    "w050 - w051 - w052 - w053 - w054 - w055 - w056 - w057 - w058 - w059\r\n"
    "w060 - w061 - w062 - w063 - w064 - w065 - w066 - w067 - w068 - w069\r\n"
    "w070 - w071 - w072 - w073 - w074 - w075 - w076 - w077 - w078 - w079\r\n"
    "w080 - w081 - w082 - w083 - w084 - w085 - w086 - w087 - w088 - w089\r\n"
    "w090 - w091 - w092 - w093 - w094 - w095 - w096 - w097 - w098 - w099\r\n"
    "w100 - w101 - w102 - w103 - w104 - w105 - w106 - w107 - w108 - w109\r\n"
    "w110 - w111 - w112 - w113 - w114 - w115 - w116 - w117 - w118 - w119\r\n"
    "w120 - w121 - w122 - w123 - w124 - w125 - w126 - w127 - w128 - w129\r\n"
    "w130 - w131 - w132 - w133 - w134 - w135 - w136 - w137 - w138 - w139\r\n"
    "w140 - w141 - w142 - w143 - w144 - w145 - w146 - w147 - w148 - w149\r\n"
    "w150 - w151 - w152 - w153 - w154 - w155 - w156 - w157 - w158 - w159\r\n"
    "w160 - w161 - w162 - w163 - w164 - w165 - w166 - w167 - w168 - w169\r\n"
    "w170 - w171 - w172 - w173 - w174 - w175 - w176 - w177 - w178 - w179\r\n"
    "w180 - w181 - w182 - w183 - w184 - w185 - w186 - w187 - w188 - w189\r\n"
    "w190 - w191 - w192 - w193 - w194 - w195 - w196 - w197 - w198 - w199\r\n"
    "w200";

// A line break takes the place of the separator before the 10th, 20th and each further tenth
// match. Ten matches therefore end in CR LF and "w010", with no " - " between them, while nine
// stay on a single line.
TEST_F(Search, ResultLayoutAtTheCounts)
{
    // Words w001 ... w250 and, between them, words that never match.
    std::vector<std::string> words;
    for (int i = 1; i <= 250; i++) {
        words.push_back(numbered(i));
        // "xw001" contains "w001", so a pattern that was not tied to both ends of the line would
        // count every number twice.
        words.push_back("x" + numbered(i));
    }
    loadWords(words);

    // The last pattern takes 99 words from w001 to w099, 100 from w100 to w199, and w200. That
    // makes exactly 200, the largest result still listed.
    struct Case {
        const char *pattern;
        int matches;
        std::string text;
    } cases[] = {
        {"w9..", 0, ""},
        {"w00.", 9, " - w001 - w002 - w003 - w004 - w005 - w006 - w007 - w008 - w009"},
        {"w0(0.|10)", 10, " - w001 - w002 - w003 - w004 - w005 - w006 - w007 - w008 - w009\r\nw010"},
        {"w0(0.|1.)", 19,
         " - w001 - w002 - w003 - w004 - w005 - w006 - w007 - w008 - w009\r\n"
         "w010 - w011 - w012 - w013 - w014 - w015 - w016 - w017 - w018 - w019"},
        {"w(0..|1..|200)", 200, twoHundredWords},
    };
    for (const Case &c : cases) {
        boxes.clear();
        EXPECT_EQ(vezedGeriou(c.pattern), c.matches) << c.pattern;
        // ASSERT leaves the test here when no box came, since boxes[0] below would read past the
        // end of an empty vector.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, resultCaption);
        EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(boxes[0].text, c.text) << c.pattern;
    }
}

TEST_F(Search, TooManyStopsAtThe201stMatch)
{
    std::vector<std::string> words;
    for (int i = 1; i <= 250; i++)
        words.push_back(numbered(i));
    loadWords(words);
    // All 250 words fit, but the search gives up at the first match beyond 200 and returns 201.
    // The box then holds only the message, none of the words found so far.
    EXPECT_EQ(vezedGeriou("w..."), 201);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "re a c\x92herio\xF9 (>200 ger) a glot mat !");
    EXPECT_EQ(boxes[0].caption, "Fazi...");
    EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONERROR);
}

TEST_F(Search, EdgesOfTheWordList)
{
    const std::string longest(62, 'a');
    const std::string tooLong(63, 'a');
    // An empty line, a 62-byte word, a 63-byte line, and a last word without
    // CR LF that ends the text.
    load("ab\r\n\r\n" + longest + "\r\n" + tooLong + "\r\ncd\r\n%x\r\nzab");

    // An empty word still gets its separator: "a*" finds the empty line and the 62-byte word,
    // giving " - ", nothing, " - " and the letters. A result of -1 marks a pattern that cannot be
    // compiled.
    struct Case {
        const char *pattern;
        int matches;
        std::string text;
    } cases[] = {
        {"", 1, " - "},                     // only the empty line
        {"a*", 2, " -  - " + longest},      // the 63-byte line never matches
        {"a+", 1, " - " + longest},
        {"zab", 1, " - zab"},               // last word, read up to the end of the text
        {"ab|cd", 2, " - ab - cd"},         // ^ binds only "ab", $ only "cd"
        {"%x", 1, " - %x"},                 // a percent sign is an ordinary character
        {"(a|b", -1, ""},
    };
    for (const Case &c : cases) {
        boxes.clear();
        EXPECT_EQ(vezedGeriou(c.pattern), c.matches) << c.pattern;
        ASSERT_EQ(boxes.size(), 1u) << c.pattern;
        // A refused pattern shows a box too, so the count above holds for it, but its error text
        // is left to the next test.
        if (c.matches >= 0) {
            EXPECT_EQ(boxes[0].text, c.text) << c.pattern;
        }
    }
}

TEST_F(Search, RefusedPatternsShowAnErrorAndSearchNothing)
{
    loadWords({"ab"});
    // 125 bytes is the longest pattern taken. It compiles, finds nothing in "ab" and gives an
    // empty result box, while one byte more is refused before any search.
    const std::string longest(125, 'a'), tooLong(126, 'a');
    struct Case {
        std::string pattern;
        int result;
        std::string text;
    } cases[] = {
        {tooLong, -1, "Re hir eo ar sil (>125 arouezenn) !"},
        {tooLong + std::string(400, '.'), -1, "Re hir eo ar sil (>125 arouezenn) !"},
        {"(ab", -1, "Fazi er sil : unmatched ()"},
        {"a**", -1, "Fazi er sil : nested *?+"},
        {"[b-a]", -1, "Fazi er sil : invalid [] range"},
        {longest, 0, ""},
    };
    for (const Case &c : cases) {
        boxes.clear();
        // GoogleTest allows one capture of standard error at a time, so each pass must collect it
        // before the next one starts.
        testing::internal::CaptureStderr();
        EXPECT_EQ(vezedGeriou(c.pattern.c_str()), c.result) << c.pattern;
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        if (c.result < 0) {
            EXPECT_EQ(boxes[0].caption, "Fazi...");
            EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONERROR);
        }
        // True when the text begins with the prefix, which is 14 bytes long. What follows is the
        // compiler's reason, so "(ab" must also leave "regexp(3): unmatched ()" on standard error.
        // The message for a pattern that is too long has no such prefix and is not compared.
        if (c.text.rfind("Fazi er sil : ", 0) == 0) {
            EXPECT_EQ(err, "regexp(3): " + c.text.substr(14));
        }
    }
    // The search goes on working after a refused pattern.
    boxes.clear();
    EXPECT_EQ(vezedGeriou("a."), 1);
    EXPECT_EQ(boxes.at(0).text, " - ab");
}

TEST_F(Search, WithoutAStoreNothingMatches)
{
    // No list at all, as before vezedInit.
    ASSERT_EQ(vezedReplaceDefaultList(nullptr), nullptr);
    // ".*" fits even an empty line, so a count of 0 means that no line was tried at all. The
    // result is still an ordinary empty box, not an error.
    EXPECT_EQ(vezedGeriou(".*"), 0);
    vezedExit();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "");
    EXPECT_EQ(boxes[0].caption, resultCaption);
}

TEST_F(Search, BretonLettersAndCase)
{
    // Windows-1252 bytes: ñ is 0xF1, ù is 0xF9.
    loadWords({"kroaz", "Kroaz", "gwe\xF1v", "gloa\xF1", "h\xF9\xF9"});
    // Each letter is one byte, so four dots and \xF1 fit the five bytes of "gloa\xF1". Sets
    // compare bytes as unsigned values: a to \xF9 spans 0x61 to 0xF9, which takes in 0xF1 but not
    // the K (0x4B) of "Kroaz".
    struct Case {
        const char *pattern;
        const char *text;
    } cases[] = {
        {"k.oaz", " - kroaz"},
        {"(K|k)roaz", " - kroaz - Kroaz"},
        {"....\xF1", " - gloa\xF1"},
        {"[a-\xF9]+", " - kroaz - gwe\xF1v - gloa\xF1 - h\xF9\xF9"},
        {"h\xF9*", " - h\xF9\xF9"},
    };
    for (const Case &c : cases) {
        boxes.clear();
        vezedGeriou(c.pattern);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text) << c.pattern;
    }
}

} // namespace

// The candidates of a pattern: what vezedGeriou would list, past 200, with no
// box; the caller may stop early.
struct Collected {
    std::vector<std::string> words;
    std::vector<uint32_t> lines;
    // Number of words after which collect asks for a stop; 0 lets the search run to the end.
    size_t stopAfter = 0;
};

// Returning non-zero ends the search. The word is stored before the test, so the one that reaches
// stopAfter is kept and counted. The length handed over must agree with the terminating null.
int32_t collect(const char *word, uint32_t length, uint32_t line, void *context)
{
    Collected *c = static_cast<Collected *>(context);
    EXPECT_EQ(std::strlen(word), length);
    c->words.push_back(word);
    c->lines.push_back(line);
    return c->stopAfter && c->words.size() == c->stopAfter;
}

TEST_F(Search, CandidatesPastTheLimitWithoutABox)
{
    std::vector<std::string> words;
    for (int i = 1; i <= 250; i++) {
        words.push_back(numbered(i));
        words.push_back("x" + numbered(i));
    }
    loadWords(words);

    Collected all;
    EXPECT_EQ(searchCandidates(defaultList(), "w...", collect, &all), 250);
    ASSERT_EQ(all.words.size(), 250u);
    EXPECT_EQ(all.words[0], "w001");
    EXPECT_EQ(all.lines[0], 0u);
    EXPECT_EQ(all.words[249], "w250");
    // Line numbers start at 0 and count every line, matching or not. Each number adds two lines,
    // so w250 stands at 2 * 249 = 498.
    EXPECT_EQ(all.lines[249], 498u);

    Collected first;
    first.stopAfter = 3;
    // The empty alternative lets the pattern fit both forms, so the words arrive in list order
    // with the x words between. The return value counts the word on which the callback stopped.
    EXPECT_EQ(searchCandidates(defaultList(), "(x|)w...", collect, &first), 3);
    EXPECT_EQ(first.words, (std::vector<std::string>{"w001", "xw001", "w002"}));

    // Shared by the three calls below: two refused patterns and one of 125 dots that fits no word.
    // None of them may reach the callback, so it must still be empty at the end.
    Collected none;
    EXPECT_EQ(searchCandidates(defaultList(), "(ab", collect, &none), -1);
    EXPECT_EQ(searchCandidates(defaultList(), std::string(126, '.').c_str(), collect, &none), -1);
    EXPECT_EQ(searchCandidates(defaultList(), std::string(125, '.').c_str(), collect, &none), 0);
    EXPECT_TRUE(none.words.empty());
    EXPECT_TRUE(boxes.empty());
}
