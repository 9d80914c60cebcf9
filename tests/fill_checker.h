// SPDX-License-Identifier: GPL-3.0-or-later
// An independent check of a kroazer --fill result: it reads the grid that
// was given and the text that was printed, finds the slots again by itself
// and checks that every slot holds a word of the list, that no word comes
// twice, that fixed letters and blocks are where they were, that the word
// list under the grid names the slots' words in crossword order and, given
// the words' scores, that no word is banned (score 0) or below the floor.
// It shares no code with the filler.
#ifndef KROAZER_TESTS_FILL_CHECKER_H
#define KROAZER_TESTS_FILL_CHECKER_H

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Small letters of UTF-8 text: ASCII and the Latin-1 capitals (À-Þ but ×).
inline std::string checkerLower(const std::string &text)
{
    std::string lower = text;
    for (size_t i = 0; i < lower.size(); i++) {
        unsigned char c = (unsigned char)lower[i];
        if (c >= 'A' && c <= 'Z')
            lower[i] = (char)(c + 32);
        else if (c == 0xC3 && i + 1 < lower.size()) {
            unsigned char next = (unsigned char)lower[i + 1];
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                lower[i + 1] = (char)(next + 32);
            i++;
        }
    }
    return lower;
}

// The cells of one grid row: one UTF-8 character each, or with joined
// letters "ch" and "c'h" (any case, ’ or ') as one cell.
inline std::vector<std::string> checkerCells(const std::string &row, bool joined)
{
    std::vector<std::string> cells;
    std::string lower = checkerLower(row);
    for (size_t i = 0; i < row.size();) {
        if (joined && lower.compare(i, 2, "ch") == 0) {
            cells.push_back("ch");
            i += 2;
            continue;
        }
        if (joined && lower.compare(i, 3, "c'h") == 0) {
            cells.push_back("c'h");
            i += 3;
            continue;
        }
        if (joined && lower.compare(i, 5, "c\xE2\x80\x99h") == 0) {
            cells.push_back("c'h");
            i += 5;
            continue;
        }
        unsigned char c = (unsigned char)row[i];
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        cells.push_back(lower.substr(i, n));
        i += n;
    }
    return cells;
}

inline std::vector<std::string> checkerLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Checks a fill. `list` holds the words of the word list in small letters
// (UTF-8); `scores`, when given, the best score of each (a word it does not
// name counts as banned). Returns "" when the fill is right, else what is
// wrong.
inline std::string checkFill(const std::string &given, const std::string &printed, const std::set<std::string> &list,
                             bool joined = false, const std::map<std::string, int> *scores = nullptr,
                             int floor = 0)
{
    typedef std::vector<std::vector<std::string>> Cells;
    Cells before, after;
    for (const std::string &line : checkerLines(given)) {
        std::string row = line;
        while (!row.empty() && (row.back() == ' ' || row.back() == '\t'))
            row.pop_back();
        if (!row.empty() && row[0] != ';')
            before.push_back(checkerCells(row, joined));
    }
    std::vector<std::string> lines = checkerLines(printed);
    size_t blank = 0;
    while (blank < lines.size() && !lines[blank].empty())
        after.push_back(checkerCells(lines[blank++], joined));
    if (after.size() != before.size())
        return "the fill has " + std::to_string(after.size()) + " rows, the grid " + std::to_string(before.size());
    if (blank == lines.size())
        return "no blank line after the grid";
    size_t rows = before.size(), columns = rows ? before[0].size() : 0;
    for (size_t r = 0; r < rows; r++) {
        if (after[r].size() != columns || before[r].size() != columns)
            return "row " + std::to_string(r + 1) + " has the wrong length";
        for (size_t c = 0; c < columns; c++) {
            const std::string &was = before[r][c], &is = after[r][c];
            if ((was == "#") != (is == "#"))
                return "a block moved at row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1);
            if (was != "#" && was != "." && was != is)
                return "the fixed letter " + was + " at row " + std::to_string(r + 1) + ", column " +
                       std::to_string(c + 1) + " became " + is;
        }
    }

    auto open = [&](long r, long c) {
        return r >= 0 && c >= 0 && r < (long)rows && c < (long)columns && after[r][c] != "#";
    };
    std::vector<std::string> expected; // "1 across word", across first, then down
    std::vector<std::string> downs;
    std::set<std::string> seen;
    int number = 0;
    std::string problem;
    for (long r = 0; r < (long)rows; r++) {
        for (long c = 0; c < (long)columns; c++) {
            if (!open(r, c))
                continue;
            bool across = !open(r, c - 1) && open(r, c + 1), down = !open(r - 1, c) && open(r + 1, c);
            if (!across && !down)
                continue;
            number++;
            for (int d = 0; d < 2; d++) {
                if (!(d ? down : across))
                    continue;
                std::string word;
                for (long k = 0; open(d ? r + k : r, d ? c : c + k); k++) {
                    const std::string &cell = after[d ? r + k : r][d ? c : c + k];
                    if (cell == ".")
                        problem = "an open cell is left in " + std::to_string(number) + (d ? " down" : " across");
                    word += cell;
                }
                if (!list.count(word) && problem.empty())
                    problem = word + " (" + std::to_string(number) + (d ? " down" : " across") + ") is not in the list";
                if (!seen.insert(word).second && problem.empty())
                    problem = word + " comes twice";
                if (scores && problem.empty()) {
                    auto found = scores->find(word);
                    int score = found == scores->end() ? 0 : found->second;
                    if (score == 0 || score < floor)
                        problem = word + " (" + std::to_string(number) + (d ? " down" : " across") + ") scores " +
                                  std::to_string(score) + (score == 0 ? ": banned" : ", below the floor of " +
                                                                                        std::to_string(floor));
                }
                (d ? downs : expected).push_back(std::to_string(number) + (d ? " down " : " across ") + word);
            }
        }
    }
    if (!problem.empty())
        return problem;
    expected.insert(expected.end(), downs.begin(), downs.end());
    std::vector<std::string> listed;
    for (size_t i = blank + 1; i < lines.size(); i++)
        listed.push_back(checkerLower(lines[i]));
    if (listed != expected) {
        std::string want;
        for (const std::string &line : expected)
            want += line + "\n";
        return "the words under the grid are not the slots' words in order; expected:\n" + want;
    }
    return "";
}

#endif
