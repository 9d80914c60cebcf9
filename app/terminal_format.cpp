// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers shared by the terminal mode's lines (terminal_format.h).
#include "terminal_format.h"

// Measures and lays out UTF-8 text for a terminal. The count leaves out continuation bytes
// (10xxxxxx), so ù, two bytes, counts once; the wrapping parts text at spaces and line ends and
// takes that count as each word's width.
size_t characterCount(const std::string &text)
{
    size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

std::vector<std::string> wrappedLines(const std::string &text, size_t width)
{
    std::vector<std::string> lines;
    std::string line;
    size_t lineWidth = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find_first_of(" \n", at);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty())
            continue;
        size_t wordWidth = characterCount(word);
        // The 1 is the space before the word: at width 10, a line of 6 takes a word of 3 but not
        // one of 4.
        if (!line.empty() && lineWidth + 1 + wordWidth > width) {
            lines.push_back(line);
            line.clear();
            lineWidth = 0;
        }
        line += (line.empty() ? "" : " ") + word;
        lineWidth += (lineWidth ? 1 : 0) + wordWidth;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
