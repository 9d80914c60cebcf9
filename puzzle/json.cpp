// SPDX-License-Identifier: GPL-3.0-or-later
// A recursive-descent JSON reader: strict grammar, UTF-8 checked, \u escapes
// (surrogate pairs included) turned into UTF-8. Numbers are read without the
// C library so that the locale's decimal point does not matter.
#include "json.h"

#include <cmath>

namespace {

// The cursor over the text. The parsing methods start at the byte at and leave it just past what
// they took; on an error they return false, and callers pass that straight up without reading on.
struct Reader {
    const std::string &text;
    size_t at = 0;
    JsonError *error;
    bool failed = false;

    bool fail(const std::string &detail)
    {
        if (!failed) {
            failed = true;
            error->offset = (long)at;
            error->line = 1;
            for (size_t k = 0; k < at && k < text.size(); k++)
                error->line += text[k] == '\n';
            error->detail = detail;
        }
        return false;
    }

    void skipSpace()
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            at++;
    }

    // Compares the whole word at once, so a cut-off "tru" fails with at still on its first letter.
    // What follows the word is left to the caller: "truex" is refused there.
    bool literal(const char *word, JsonValue *out, JsonValue::Kind kind, bool value)
    {
        size_t n = std::char_traits<char>::length(word);
        if (text.compare(at, n, word) != 0)
            return fail("unexpected character");
        at += n;
        out->kind = kind;
        out->boolean = value;
        return true;
    }

    // Writes the shortest form for the code: 0xE9 is under 0x800 and gives the two bytes C3 A9.
    // Surrogates must be sorted out before the call, as string does, since nothing here refuses
    // them.
    static void appendUtf8(std::string *out, unsigned long code)
    {
        if (code < 0x80) {
            *out += (char)code;
        } else if (code < 0x800) {
            *out += (char)(0xC0 | (code >> 6));
            *out += (char)(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out += (char)(0xE0 | (code >> 12));
            *out += (char)(0x80 | ((code >> 6) & 0x3F));
            *out += (char)(0x80 | (code & 0x3F));
        } else {
            *out += (char)(0xF0 | (code >> 18));
            *out += (char)(0x80 | ((code >> 12) & 0x3F));
            *out += (char)(0x80 | ((code >> 6) & 0x3F));
            *out += (char)(0x80 | (code & 0x3F));
        }
    }

    // Reads exactly four digits of either case. The length is checked first, so the loop can index
    // without a test of its own.
    bool hex4(unsigned long *code)
    {
        if (at + 4 > text.size())
            return fail("a \\u escape needs four hex digits");
        *code = 0;
        for (int k = 0; k < 4; k++) {
            char c = text[at++];
            int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                      : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0)
                return fail("a \\u escape needs four hex digits");
            *code = *code * 16 + (unsigned long)digit;
        }
        return true;
    }

    // One UTF-8 character, checked, copied to out.
    bool utf8Character(std::string *out)
    {
        unsigned char first = (unsigned char)text[at];
        int extra = first >= 0xF0 && first <= 0xF4 ? 3 : first >= 0xE0 ? 2 : first >= 0xC2 && first < 0xE0 ? 1 : -1;
        // The last byte of the character is at + extra, so that index must lie inside the text
        // before the loop reads it.
        if (extra < 0 || at + (size_t)extra >= text.size())
            return fail("not UTF-8");
        // The mask keeps the payload bits of the lead byte: 0x1F for one byte to follow, 0x0F for
        // two, 0x07 for three.
        unsigned long code = first & (0x3F >> extra);
        for (int k = 1; k <= extra; k++) {
            unsigned char next = (unsigned char)text[at + k];
            if ((next & 0xC0) != 0x80)
                return fail("not UTF-8");
            code = code << 6 | (next & 0x3F);
        }
        // Refuses a character spelled with more bytes than it needs, as well as surrogates. E0 80
        // 80 decodes to 0, under the 0x800 that three bytes must reach.
        unsigned long least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return fail("not UTF-8");
        out->append(text, at, (size_t)extra + 1);
        at += (size_t)extra + 1;
        return true;
    }

    // Expects at on the opening quote and appends to out without clearing it, so callers pass an
    // empty string. Bytes from 0x80 up go through utf8Character, which moves at itself; a raw
    // control character is refused and must come as an escape.
    bool string(std::string *out)
    {
        at++; // the opening quote
        for (;;) {
            if (at >= text.size())
                return fail("a string is not closed");
            unsigned char c = (unsigned char)text[at];
            if (c == '"') {
                at++;
                return true;
            }
            if (c < 0x20)
                return fail("a control character in a string");
            if (c >= 0x80) {
                if (!utf8Character(out))
                    return false;
                continue;
            }
            if (c != '\\') {
                *out += (char)c;
                at++;
                continue;
            }
            if (++at >= text.size())
                return fail("a string is not closed");
            char escape = text[at++];
            switch (escape) {
            case '"': *out += '"'; break;
            case '\\': *out += '\\'; break;
            case '/': *out += '/'; break;
            case 'b': *out += '\b'; break;
            case 'f': *out += '\f'; break;
            case 'n': *out += '\n'; break;
            case 'r': *out += '\r'; break;
            case 't': *out += '\t'; break;
            case 'u': {
                unsigned long code;
                if (!hex4(&code))
                    return false;
                // A low surrogate is valid only as the second half of a pair, and that half is
                // consumed below, so one met here stands alone.
                if (code >= 0xDC00 && code <= 0xDFFF)
                    return fail("a lone low surrogate");
                if (code >= 0xD800 && code <= 0xDBFF) {
                    unsigned long low;
                    if (text.compare(at, 2, "\\u") != 0)
                        return fail("a high surrogate without its low one");
                    at += 2;
                    if (!hex4(&low))
                        return false;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return fail("a high surrogate without its low one");
                    // Each half carries 10 bits. D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200
                    // = 0x1F600, which appendUtf8 writes as four bytes.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, code);
                break;
            }
            default:
                // Steps back so that the error offset points at the unknown letter and not past
                // it.
                at--;
                return fail("an unknown escape");
            }
        }
    }

    // Accumulates onto *value, which the caller sets to 0, while *count starts afresh here.
    // Returns false when no digit is found. A double cannot wrap round on a long run of digits as
    // an integer would; it loses precision instead.
    bool digits(double *value, int *count)
    {
        *count = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            *value = *value * 10 + (text[at++] - '0');
            ++*count;
        }
        return *count > 0;
    }

    // Builds the value from whole part, fraction and exponent, and applies the sign last. For
    // -2.50e1 that is 2, then 50 / 100 added for 2.5, then times 10, then negated to -25.
    bool number(JsonValue *out)
    {
        bool negative = text[at] == '-';
        if (negative)
            at++;
        if (at >= text.size() || text[at] < '0' || text[at] > '9')
            return fail("a number needs a digit");
        double value = 0;
        int count = 0;
        // A leading 0 stands alone. In "01" the number ends after the 0 and the 1 is left over,
        // which the caller refuses.
        if (text[at] == '0')
            at++;
        else
            digits(&value, &count);
        if (at < text.size() && text[at] == '.') {
            at++;
            double fraction = 0;
            size_t start = at;
            if (!digits(&fraction, &count))
                return fail("a number needs a digit after '.'");
            // The divisor comes from the digits passed, not from the fraction's value, so leading
            // zeros count: ".05" is 5 / 100.
            value += fraction / std::pow(10.0, (double)(at - start));
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            at++;
            // The sign is noted before the step over it, and '+' is skipped without effect.
            bool down = at < text.size() && text[at] == '-';
            if (at < text.size() && (text[at] == '-' || text[at] == '+'))
                at++;
            double exponent = 0;
            if (!digits(&exponent, &count))
                return fail("a number needs a digit in its exponent");
            value *= std::pow(10.0, down ? -exponent : exponent);
        }
        out->kind = JsonValue::Number;
        out->number = negative ? -value : value;
        return true;
    }

    // Dispatches on the first byte and recurses for members and items. It expects a fresh out,
    // because it sets only the fields of the kind it finds.
    bool value(JsonValue *out, int depth)
    {
        skipSpace();
        if (at >= text.size())
            return fail("the text ends where a value should be");
        // The outermost value has depth 0, so depth 64 is still read and 65 is refused. This
        // bounds the recursion, whatever the length of the text.
        if (depth > jsonMaxDepth)
            return fail("values nested too deep");
        char c = text[at];
        if (c == '{') {
            at++;
            out->kind = JsonValue::Object;
            skipSpace();
            // The empty object is settled before the loop. Inside it a name must follow every
            // comma, so a trailing comma as in {"a":1,} is refused.
            if (at < text.size() && text[at] == '}') {
                at++;
                return true;
            }
            for (;;) {
                skipSpace();
                if (at >= text.size() || text[at] != '"')
                    return fail("a member name should be here");
                std::pair<std::string, JsonValue> member;
                if (!string(&member.first))
                    return false;
                skipSpace();
                if (at >= text.size() || text[at] != ':')
                    return fail("':' should be here");
                at++;
                if (!value(&member.second, depth + 1))
                    return false;
                // The member is added only once its value is complete. Duplicate names are all
                // kept, in order, and member() chooses among them.
                out->members.push_back(std::move(member));
                skipSpace();
                if (at < text.size() && text[at] == ',') {
                    at++;
                } else if (at < text.size() && text[at] == '}') {
                    at++;
                    return true;
                } else {
                    return fail("',' or '}' should be here");
                }
            }
        }
        if (c == '[') {
            at++;
            out->kind = JsonValue::Array;
            skipSpace();
            if (at < text.size() && text[at] == ']') {
                at++;
                return true;
            }
            for (;;) {
                // The item is created in place and filled through back(). The recursion adds only
                // to that item's own vectors, so the reference stays valid until it returns.
                out->items.emplace_back();
                if (!value(&out->items.back(), depth + 1))
                    return false;
                skipSpace();
                if (at < text.size() && text[at] == ',') {
                    at++;
                } else if (at < text.size() && text[at] == ']') {
                    at++;
                    return true;
                } else {
                    return fail("',' or ']' should be here");
                }
            }
        }
        if (c == '"') {
            out->kind = JsonValue::String;
            return string(&out->text);
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return number(out);
        if (c == 't')
            return literal("true", out, JsonValue::Bool, true);
        if (c == 'f')
            return literal("false", out, JsonValue::Bool, false);
        if (c == 'n')
            return literal("null", out, JsonValue::Null, false);
        return fail("unexpected character");
    }
};

} // namespace

// Runs through to the end instead of stopping at the first match, which is how the last duplicate
// wins. The pointer leads into this value's members and holds only while they are unchanged. A
// value that is no object has no members and gives null.
const JsonValue *JsonValue::member(const char *name) const
{
    const JsonValue *found = nullptr;
    for (const auto &m : members)
        if (m.first == name)
            found = &m.second;
    return found;
}

bool JsonValue::wholeNumber(long low, long high, long *out) const
{
    // The range test is written as a negation so that NaN, which fails every comparison, is
    // refused too. Infinity falls outside the range. Both are ruled out before the cast to long;
    // 3.0 passes and 3.5 does not.
    if (kind != Number || !(number >= (double)low && number <= (double)high) || number != std::floor(number))
        return false;
    *out = (long)number;
    return true;
}

// Clears *out first, so nothing of an earlier parse remains. After a failure *out may hold the
// part read so far and should not be used. *error is written only on failure.
bool jsonParse(const std::string &text, JsonValue *out, JsonError *error)
{
    *out = JsonValue();
    Reader reader{text, 0, error};
    if (!reader.value(out, 0))
        return false;
    reader.skipSpace();
    // One value must fill the whole text: "1 2" is refused here with the offset of the 2.
    if (reader.at != text.size())
        return reader.fail("text after the value");
    return true;
}

// Escapes byte by byte and does not check the UTF-8: bytes from 0x80 up are copied as they are, so
// the caller must pass valid text.
std::string jsonQuoted(const std::string &utf8)
{
    std::string out = "\"";
    // The unsigned type matters: as a signed char, a byte from 0x80 up would be negative and pass
    // the test for control characters.
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            static const char hex[] = "0123456789abcdef";
            escaped[0] = '\\', escaped[1] = 'u', escaped[2] = '0', escaped[3] = '0';
            escaped[4] = hex[c >> 4], escaped[5] = hex[c & 15], escaped[6] = 0;
            out += escaped;
        } else {
            out += (char)c;
        }
    }
    return out + "\"";
}
