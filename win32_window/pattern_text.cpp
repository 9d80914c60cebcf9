// SPDX-License-Identifier: GPL-3.0-or-later
#include "pattern_text.h"

#include "apostrophe.h"
#include "codepage.h"

#include <string.h>

namespace {

bool isHigh(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The Windows-1252 byte of a code point, through the same table that the
// rest of the program uses; -1 when it has none.
int cp1252Byte(uint32_t codePoint)
{
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        return -1; // a lone half of a pair
    char utf8[5];
    size_t n;
    if (codePoint < 0x80) {
        utf8[0] = static_cast<char>(codePoint), n = 1;
    } else if (codePoint < 0x800) {
        utf8[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        utf8[1] = static_cast<char>(0x80 | (codePoint & 0x3F)), n = 2;
    } else if (codePoint < 0x10000) {
        utf8[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        utf8[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        utf8[2] = static_cast<char>(0x80 | (codePoint & 0x3F)), n = 3;
    } else {
        utf8[0] = static_cast<char>(0xF0 | (codePoint >> 18));
        utf8[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        utf8[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        utf8[3] = static_cast<char>(0x80 | (codePoint & 0x3F)), n = 4;
    }
    utf8[n] = '\0';
    char out[2];
    if (utf8ToCp1252(utf8, out, sizeof out, nullptr) != 1)
        return -1;
    return static_cast<unsigned char>(out[0]);
}

} // namespace

bool copyPatternText(const wchar_t *text, size_t length, char *block, uint32_t *unheld)
{
    // Each character that Windows-1252 holds is one UTF-16 unit, so the
    // characters that reach the library are the first 511 units; a pair cut
    // in two there is kept whole, to be reported whole.
    size_t sent = length < patternBlockSize - 1 ? length : patternBlockSize - 1;
    if (sent > 0 && sent < length && isHigh(text[sent - 1]))
        sent++;
    char converted[patternBlockSize];
    size_t used = 0;
    for (size_t i = 0; i < sent && text[i] != L'\0'; i++) {
        uint32_t codePoint = static_cast<uint16_t>(text[i]);
        if (isHigh(text[i]) && i + 1 < sent && isLow(text[i + 1])) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (static_cast<uint16_t>(text[i + 1]) - 0xDC00);
            i++;
        }
        int byte = cp1252Byte(codePoint);
        if (byte < 0) {
            *unheld = codePoint;
            return false;
        }
        converted[used++] = static_cast<char>(byte);
    }
    converted[used] = '\0';
    readTypedApostrophes(converted);
    memcpy(block, converted, used + 1);
    return true;
}
