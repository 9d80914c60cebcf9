// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between Windows-1252 and UTF-8.
#include "codepage.h"

#include <stdint.h>

namespace {

// Code points of bytes 0x80 to 0x9F; the five bytes that Windows-1252 leaves
// undefined stand for the C1 control of the same value, as Windows maps them.
const uint16_t highControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

uint32_t codePointOf(unsigned char byte)
{
    // Outside 0x80 to 0x9F a byte is its own code point: 0xE9 gives U+00E9, while 0x80 takes entry
    // 0, U+20AC.
    return byte >= 0x80 && byte < 0xA0 ? highControls[byte - 0x80] : byte;
}

// The Windows-1252 byte of a code point, or -1.
int byteOf(uint32_t codePoint)
{
    // Code points 0x80 to 0x9F are left to the table: U+0081 is found at entry 1, but U+0080 gives
    // -1, since byte 0x80 is the euro sign.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (int i = 0; i < 32; i++)
        if (highControls[i] == codePoint)
            return 0x80 + i;
    return -1;
}

void put(char *out, size_t size, size_t &length, char byte)
{
    // The test is not length < size - 1, which would wrap round when size is 0. The length grows
    // even when nothing is written, so that a null out with size 0 just measures.
    if (length + 1 < size)
        out[length] = byte;
    length++;
}

void terminate(char *out, size_t size, size_t length)
{
    // With size 4 and length 9, put has filled out[0] to out[2] and the NUL goes to out[3].
    if (size > 0)
        out[length < size ? length : size - 1] = '\0';
}

} // namespace

size_t decodeUtf8(const unsigned char *text, uint32_t &codePoint)
{
    unsigned char lead = text[0];
    size_t length;
    // The smallest code point that needs this many bytes; C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    uint32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; i++) {
        // A NUL fails this test too, so a sequence cut short by the end of the text is never read
        // past its terminator.
        if ((text[i] & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (text[i] & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

size_t cp1252ToUtf8(const char *text, char *out, size_t size)
{
    size_t length = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); p && *p; p++) {
        uint32_t c = codePointOf(*p);
        if (c < 0x80) {
            put(out, size, length, static_cast<char>(c));
        } else if (c < 0x800) {
            put(out, size, length, static_cast<char>(0xC0 | (c >> 6)));
            put(out, size, length, static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // Three bytes are enough, as the largest code point in the table is U+2122.
            put(out, size, length, static_cast<char>(0xE0 | (c >> 12)));
            put(out, size, length, static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            put(out, size, length, static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    terminate(out, size, length);
    return length;
}

size_t utf8ToCp1252(const char *text, char *out, size_t size, size_t *badOffset)
{
    size_t length = 0;
    const unsigned char *start = reinterpret_cast<const unsigned char *>(text);
    for (const unsigned char *p = start; p && *p;) {
        uint32_t codePoint;
        size_t sequence = decodeUtf8(p, codePoint);
        int byte = sequence ? byteOf(codePoint) : -1;
        if (byte < 0) {
            if (badOffset)
                *badOffset = static_cast<size_t>(p - start);
            // Drops the characters already written, so that a refused text leaves no partial
            // result.
            terminate(out, size, 0);
            return static_cast<size_t>(-1);
        }
        put(out, size, length, static_cast<char>(byte));
        p += sequence;
    }
    terminate(out, size, length);
    return length;
}

std::string utf8Of(const std::string &cp1252)
{
    // The first call only measures; the extra byte is room for the NUL that the second call
    // writes, and the resize takes it off again.
    std::string utf8(cp1252ToUtf8(cp1252.c_str(), nullptr, 0) + 1, '\0');
    utf8.resize(cp1252ToUtf8(cp1252.c_str(), &utf8[0], utf8.size()));
    return utf8;
}

std::string utf8LinesOf(const std::string &cp1252)
{
    const std::string utf8 = utf8Of(cp1252);
    std::string lines;
    lines.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); i++) {
        if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n'))
            lines += utf8[i];
    }
    return lines;
}

int cp1252Of(const std::string &utf8, std::string *cp1252, size_t *badOffset)
{
    // This pass checks the whole text as well as measuring it, so a refusal leaves *cp1252 as it
    // was, and the second pass needs no badOffset.
    size_t length = utf8ToCp1252(utf8.c_str(), nullptr, 0, badOffset);
    if (length == static_cast<size_t>(-1))
        return 1;
    cp1252->assign(length + 1, '\0');
    cp1252->resize(utf8ToCp1252(utf8.c_str(), &(*cp1252)[0], cp1252->size(), nullptr));
    return 0;
}
