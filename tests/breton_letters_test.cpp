// SPDX-License-Identifier: GPL-3.0-or-later
// ch and c'h as single letters (the terminal's --lizherennoù) over small
// word lists made here: the store rewritten, the pattern rewritten, the
// search as it is, what is shown spelled out again; and the typed apostrophe.
#include "default_list.h"
#include "apostrophe.h"
#include "box_recorder.h"
#include "breton_letters.h"
#include "search_index.h"
#include "vezed.h"
#include "winshim.h"
#include "word_store.h"
#include "word_store_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

class BretonLetters : public testing::Test {
protected:
    void SetUp() override
    {
        boxes.clear();
        previous = winshimSetMessageBoxPresenter(recordBox);
    }
    void TearDown() override
    {
        bretonLettersStop();
        winshimSetMessageBoxPresenter(previous);
        store.unload();
    }

    void loadWords(const std::vector<std::string> &words) { store.loadWords(words); }

    // The words of the one box that a search of pattern shows, as the
    // terminal shows them; "too many" for the too-many box.
    std::string search(const std::string &pattern, bool letters)
    {
        std::vector<char> text(pattern.begin(), pattern.end());
        text.push_back('\0');
        readTypedApostrophes(text.data());
        if (letters) {
            EXPECT_EQ(bretonLettersPattern(text.data()), 0) << pattern;
        }
        boxes.clear();
        vezedGeriou(text.data());
        if (boxes.size() != 1)
            return "boxes: " + std::to_string(boxes.size());
        if (boxes[0].flags & MB_ICONERROR)
            return boxes[0].text == "re a c\x92herio\xF9 (>200 ger) a glot mat !" ? "too many" : boxes[0].text;
        EXPECT_EQ(boxes[0].caption, "Rollad gerio\xF9 a glot mat...");
        return bretonLettersShown(boxes[0].text.c_str());
    }

    MessageBoxPresenter previous = nullptr;
    MemoryWordStore store;
};

TEST_F(BretonLetters, OneCellForChAndCHWithTheOptionTwoOrThreeWithout)
{
    const std::vector<std::string> words = {"chom", "choari", "c'hoari", "cheuc'h", "C'hoari", "Chile",
                                            "CHOM", "C'HOARI", "coari", "kazh", "hoari"};
    struct Case {
        const char *pattern;
        const char *plain;   // the words shown without the option
        const char *letters; // with it
    } cases[] = {
        {".....", " - Chile - coari - hoari", " - choari - c'hoari - C'hoari - C'HOARI - coari - hoari"},
        {".......", " - c'hoari - cheuc'h - C'hoari - C'HOARI", ""},
        {"c'h....", " - c'hoari", " - c'hoari"},
        {"c'hoari", " - c'hoari", " - c'hoari"},
        {"...", "", " - chom - CHOM"},
        {"c...", " - chom", ""},
        {"ch..", " - chom", " - chom"},
        {"....", " - chom - CHOM - kazh", " - cheuc'h - Chile - kazh"},
        {"..uc'h", "", " - cheuc'h"},          // a word with both letters
        {"(ch|c'h).uc'h", " - cheuc'h", " - cheuc'h"},
        {"C'h....", " - C'hoari", " - C'hoari"},
        {"C'H....", " - C'HOARI", " - C'HOARI"},
        {"Ch...", " - Chile", " - Chile"},
        {"C.ile", " - Chile", ""},
        {".hoari", " - choari", ""},
        {"c\x92hoari", " - c'hoari", " - c'hoari"}, // the typed apostrophe
        {"[ck]oari", " - coari", " - coari"},
        {"[kc'h]oari", " - coari - hoari", " - c'hoari"},
    };
    for (const Case &c : cases) {
        loadWords(words);
        EXPECT_EQ(search(c.pattern, false), c.plain) << c.pattern;
        loadWords(words);
        ASSERT_EQ(bretonLettersStart(wordListLineRewriter, defaultList()), 0);
        EXPECT_EQ(search(c.pattern, true), c.letters) << c.pattern << " with the option";
        bretonLettersStop();
    }
}

TEST_F(BretonLetters, TooManyStillCountsWords)
{
    // Words of three letters that take five cells without the option (no c
    // or h after the c'h, which could make a ch).
    const std::string others = "abdefgijklmnoprstuvwyz";
    std::vector<std::string> words;
    for (char a : others)
        for (char b : others)
            words.push_back(std::string("c'h") + a + b);
    for (size_t count : {200u, 201u}) {
        std::vector<std::string> some(words.begin(), words.begin() + static_cast<long>(count));
        loadWords(some);
        ASSERT_EQ(bretonLettersStart(wordListLineRewriter, defaultList()), 0);
        std::string shown = search("...", true);
        bretonLettersStop();
        if (count == 200) {
            // 200 words of 5 bytes behind 180 " - " and 20 CR LF.
            ASSERT_EQ(shown.size(), 1580u);
            EXPECT_EQ(shown.substr(0, 21), " - c'haa - c'hab - c'");
            EXPECT_EQ(shown.substr(shown.size() - 7), "\r\nc'hlb");
        } else {
            EXPECT_EQ(shown, "too many");
        }
    }
}

TEST_F(BretonLetters, RefusesBytesThatStandForTheLetters)
{
    // A list whose word already holds such a byte is left as it was.
    loadWords({"c'hoari", "a\x81"});
    EXPECT_EQ(bretonLettersStart(wordListLineRewriter, defaultList()), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(defaultStore()->lines[0]), 9), "c'hoari\r\n");
    EXPECT_EQ(search(".......", false), " - c'hoari");

    for (const char *held : {"a\x81", "\x8D", "x\x8Fy", "\x90", "\x9D", "\x7F"}) {
        char pattern[16];
        std::snprintf(pattern, sizeof pattern, "c'h%s", held);
        EXPECT_EQ(bretonLettersPattern(pattern), 1) << held;
        EXPECT_EQ(std::string(pattern), std::string("c'h") + held);
    }
}

TEST(BretonLettersText, RewrittenAndSpelledOut)
{
    struct Case {
        const char *pattern, *rewritten;
    } cases[] = {
        {"c'hoari", "\x81oari"},
        {"choari", "\x90oari"},
        {"c'hch", "\x81\x90"},   // c'h is read first
        {"cc'hh", "c\x81h"},
        {"chc'h", "\x90\x81"},
        {"C'hCHC'HCh", "\x8D\x7F\x8F\x9D"},
        {"c'H cH c h", "c'H cH c h"}, // not spellings of the letters
        {"c'", "c'"},
        {"", ""},
    };
    for (const Case &c : cases) {
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.pattern);
        ASSERT_EQ(bretonLettersPattern(text), 0) << c.pattern;
        EXPECT_EQ(std::string(text), c.rewritten) << c.pattern;
        char spelled[32];
        EXPECT_EQ(bretonLettersSpell(text, spelled, sizeof spelled), std::strlen(c.pattern));
        EXPECT_EQ(std::string(spelled), c.pattern);
    }
    // Cut to the room given, the whole length still returned.
    char small[5];
    EXPECT_EQ(bretonLettersSpell("\x81\x81", small, sizeof small), 6u);
    EXPECT_EQ(std::string(small), "c'hc");
    EXPECT_EQ(bretonLettersSpell("\x81", nullptr, 0), 3u);
    // Shown as it is while the letters are not on.
    EXPECT_EQ(bretonLettersShown("\x81"), "\x81");
}

TEST(Apostrophe, TypedApostropheReadAsTheListWritesIt)
{
    char text[] = "c\x92hoari \x92\x91'";
    readTypedApostrophes(text);
    EXPECT_EQ(std::string(text), "c'hoari '\x91'");
}

} // namespace
