// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252 and UTF-8 both ways, in buffers and in whole texts.
#include "codepage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Codepage, ConversionsBothWays)
{
    struct Case {
        const char *cp1252;
        const char *utf8;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"krou\xEF\xF1 gerio\xF9", "krouïñ gerioù"},
        {"\x80\x92\x9F", "€’Ÿ"},
        {"\x81\x8D", "\xC2\x81\xC2\x8D"}, // undefined bytes keep their value
    };
    for (const Case &c : cases) {
        char out[64];
        // Lengths leave out the closing NUL and count bytes, not characters: the "krou" row is 13
        // bytes in Windows-1252 and 16 in UTF-8, since its three accented letters take two each.
        EXPECT_EQ(cp1252ToUtf8(c.cp1252, out, sizeof out), std::strlen(c.utf8));
        EXPECT_STREQ(out, c.utf8);
        size_t bad = 99;
        EXPECT_EQ(utf8ToCp1252(c.utf8, out, sizeof out, &bad), std::strlen(c.cp1252));
        EXPECT_STREQ(out, c.cp1252);
    }
}

TEST(Codepage, RefusesWhatWindows1252CannotHold)
{
    struct Case {
        const char *utf8;
        // Byte offset where the refused sequence starts, so "xy" before the emoji gives 2.
        size_t badOffset;
    } cases[] = {
        {"ab\xCE\xB1", 2},         // Greek alpha
        {"\xE2\x82", 0},           // cut sequence
        {"a\xC0\xAF", 1},          // overlong '/'
        {"a\xED\xA0\x80", 1},      // surrogate
        {"xy\xF0\x9F\x99\x82", 2}, // emoji
        {"\xC2\x85", 0},           // C1 control that is no Windows-1252 byte
    };
    for (const Case &c : cases) {
        char out[16];
        size_t bad = 99;
        // Failure can't be 0, which is the right length for an empty text.
        EXPECT_EQ(utf8ToCp1252(c.utf8, out, sizeof out, &bad), static_cast<size_t>(-1)) << c.utf8;
        EXPECT_EQ(bad, c.badOffset) << c.utf8;
        // Nothing converted before the bad sequence is kept: the first row leaves "", not "ab".
        EXPECT_STREQ(out, "");
    }
}

TEST(Codepage, ShortBuffersAreCutAndTerminated)
{
    char out[4];
    // The full length comes back even when cut: three letters of two bytes need 6, but only three
    // bytes fit before the NUL, which splits the second letter.
    EXPECT_EQ(cp1252ToUtf8("\xF9\xF9\xF9", out, sizeof out), 6u);
    EXPECT_EQ(std::string(out), "\xC3\xB9\xC3"); // cut, never past the end
    // With no buffer and size 0 the call just measures.
    EXPECT_EQ(cp1252ToUtf8("abc", nullptr, 0), 3u);
    EXPECT_EQ(utf8ToCp1252("abcdef", out, sizeof out, nullptr), 6u);
    EXPECT_STREQ(out, "abc");
}

TEST(Codepage, WholeTextsAndLines)
{
    EXPECT_EQ(utf8Of("krou\xEF\xF1\r\ngerio\xF9"), "krouïñ\r\ngerioù");
    EXPECT_EQ(utf8LinesOf(" - ab\r\nc\xF1\rd\ne\r\n"), " - ab\ncñ\rd\ne\n"); // only CR LF becomes LF
    EXPECT_EQ(utf8LinesOf(""), "");
    std::string cp1252 = "left as it was";
    // A marker value, to show below that success leaves the offset untouched.
    size_t bad = 99;
    EXPECT_EQ(cp1252Of("c’hoari ñ", &cp1252, &bad), 0);
    EXPECT_EQ(cp1252, "c\x92hoari \xF1");
    EXPECT_EQ(bad, 99u);
    EXPECT_EQ(cp1252Of("ab\xCE\xB1", &cp1252, &bad), 1);
    EXPECT_EQ(bad, 2u);
}

} // namespace
