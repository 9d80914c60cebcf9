// SPDX-License-Identifier: GPL-3.0-or-later
#include "breton_letters.h"

#include "apostrophe.h"

#include <string.h>

namespace {

// Each spelling of the two letters and the byte that stands for it: bytes
// that Windows-1252 leaves undefined, and DEL, none of which a word holds.
// The c'h spellings come first, so that the h of c'h is never read as part
// of a ch; each letter's spellings in the order of bretonLetterSpelling.
struct Letter {
    const char *spelling;
    size_t length;
    unsigned char byte;
};
// Each letter's three capitalisations stand side by side.
const Letter letters[] = {
    {"c'h", 3, 0x81}, {"C'h", 3, 0x8D}, {"C'H", 3, 0x8F},
    {"ch", 2, 0x90},  {"Ch", 2, 0x9D},  {"CH", 2, 0x7F},
};

const Letter *letterOfByte(unsigned char byte)
{
    for (const Letter &letter : letters) {
        if (letter.byte == byte)
            return &letter;
    }
    return nullptr;
}

int holdsLetterByte(const unsigned char *text, size_t length)
{
    for (size_t i = 0; i < length; i++) {
        if (letterOfByte(text[i]))
            return 1;
    }
    return 0;
}

// Writes in[0..length) to out with every spelling as its byte; out may be
// in itself, since the text only gets shorter. Returns the length written.
size_t writeLetters(const unsigned char *in, size_t length, unsigned char *out)
{
    size_t written = 0;
    for (size_t i = 0; i < length;) {
        const Letter *found = nullptr;
        for (const Letter &letter : letters) {
            if (length - i >= letter.length && memcmp(in + i, letter.spelling, letter.length) == 0) {
                found = &letter;
                break;
            }
        }
        if (found) {
            out[written++] = found->byte;
            i += found->length;
        } else {
            out[written++] = in[i++];
        }
    }
    return written;
}

bool started;

const Letter &letterSpelled(int letter, int spelling)
{
    return letters[(letter == bretonCh ? bretonSpellings : 0) + spelling];
}

int isFolded(unsigned char byte, char small) { return byte == small || byte == small - 'a' + 'A'; }

} // namespace

const char *bretonLetterSpelling(int letter, int spelling)
{
    return letterSpelled(letter, spelling).spelling;
}

unsigned char bretonLetterByte(int letter, int spelling)
{
    return letterSpelled(letter, spelling).byte;
}

size_t bretonLetterSpelledAt(const unsigned char *text, size_t length, int *letter)
{
    if (length < 2 || !isFolded(text[0], 'c'))
        return 0;
    if (isFolded(text[1], 'h')) {
        *letter = bretonCh;
        return 2;
    }
    if (length >= 3 && isApostrophe(text[1]) && isFolded(text[2], 'h')) {
        *letter = bretonCPrimeH;
        return 3;
    }
    return 0;
}

int32_t bretonLettersStart(BretonLineRewriter rewriteLines, void *context)
{
    if (rewriteLines(context, holdsLetterByte, writeLetters) != 0)
        return 1;
    started = true;
    return 0;
}

void bretonLettersStop(void)
{
    started = false;
}

bool bretonLettersOn(void)
{
    return started;
}

int32_t bretonLettersPattern(char *pattern)
{
    unsigned char *text = reinterpret_cast<unsigned char *>(pattern);
    size_t length = strlen(pattern);
    if (holdsLetterByte(text, length))
        return 1;
    text[writeLetters(text, length, text)] = '\0';
    return 0;
}

size_t bretonLettersAllCases(unsigned char byte, unsigned char same[3])
{
    const Letter *letter = letterOfByte(byte);
    if (!letter)
        return 0;
    // The table holds each letter's three capitalisations side by side.
    const Letter *first = letters + (letter - letters) / 3 * 3;
    for (size_t k = 0; k < 3; k++)
        same[k] = first[k].byte;
    return 3;
}

size_t bretonLettersSpell(const char *text, char *out, size_t size)
{
    size_t total = 0;
    for (const char *p = text; *p; p++) {
        const Letter *letter = letterOfByte(static_cast<unsigned char>(*p));
        const char *piece = letter ? letter->spelling : p;
        size_t length = letter ? letter->length : 1;
        for (size_t i = 0; i < length; i++, total++) {
            if (total + 1 < size)
                out[total] = piece[i];
        }
    }
    if (size > 0)
        out[total < size ? total : size - 1] = '\0';
    return total;
}

std::string bretonLettersShown(const char *text)
{
    if (!started)
        return text;
    std::string shown(bretonLettersSpell(text, nullptr, 0) + 1, '\0');
    shown.resize(bretonLettersSpell(text, &shown[0], shown.size()));
    return shown;
}
