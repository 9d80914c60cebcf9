// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer - : the patterns come from standard input, one a line.
#include "terminal_batch.h"

#include <cstring>
#include <string>

namespace {

// Splits a stream into lines and hands each to a callback before reading the next.
const char byteOrderMark[] = "\xEF\xBB\xBF";

} // namespace

void skipByteOrderMark(std::string *text)
{
    // A text shorter than the mark compares unequal and is left alone.
    if (text->compare(0, 3, byteOrderMark) == 0)
        text->erase(0, 3);
}

void terminalAnswerLines(std::FILE *in, void (*answer)(const std::string &line, unsigned number, void *context),
                         void *context)
{
    std::string line;
    unsigned number = 0;
    for (bool first = true;; first = false) {
        number++;
        line.clear();
        int c;
        while ((c = std::getc(in)) != EOF && c != '\n')
            line += static_cast<char>(c);
        // An end right after a line feed is not one more line: "a\nb" and "a\nb\n" both give two
        // answers. An empty line between others is still answered.
        if (c == EOF && line.empty())
            break;
        if (first)
            skipByteOrderMark(&line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        answer(line, number, context);
        if (c == EOF)
            break;
    }
}
