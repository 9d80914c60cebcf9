// SPDX-License-Identifier: GPL-3.0-or-later
// .puz read and written. Offsets and checksums as the format's published
// description gives them: the header is 0x34 bytes, the CIB checksum covers
// its 8 bytes from 0x2C, and the masked checksums hide the four parts'
// sums behind the letters "ICHEATED".
#include "puzzle_puz.h"

#include "formatted.h"
#include "translation.h"

#include <cstdio>
#include <map>

namespace {

const char magic[] = "ACROSS&DOWN"; // with its NUL, 12 bytes at 0x02
enum {
    headerSize = 0x34,
    cibOffset = 0x2C,
    cibSize = 8,
    scrambledTag = 0x0004,
    maxRebus = 99, // RTBL keys are written in two digits
};
const char maskLetters[] = "ICHEATED";

unsigned get16(const std::string &bytes, size_t at)
{
    return (unsigned char)bytes[at] | (unsigned)(unsigned char)bytes[at + 1] << 8;
}

void put16(std::string *bytes, size_t at, unsigned value)
{
    (*bytes)[at] = (char)(value & 0xFF);
    (*bytes)[at + 1] = (char)(value >> 8);
}

// ISO-8859-1 bytes as UTF-8.
std::string utf8OfLatin1(const std::string &latin1)
{
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += (char)c;
        } else {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// UTF-8 as ISO-8859-1, '?' for what it cannot hold (and for a NUL, which
// would end the string); *lost tells whether any was.
std::string latin1Of(const std::string &utf8, bool *lost)
{
    std::string out;
    *lost = false;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = (unsigned char)utf8[i];
        int extra = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        unsigned long code = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = extra >= 0 && i + (size_t)extra < utf8.size();
        for (int k = 1; valid && k <= extra; k++) {
            valid = ((unsigned char)utf8[i + k] & 0xC0) == 0x80;
            code = code << 6 | ((unsigned char)utf8[i + k] & 0x3F);
        }
        if (!valid || code > 0xFF || code == 0) {
            out += '?';
            *lost = true;
        } else {
            out += (char)code;
        }
        i += valid ? (size_t)extra + 1 : 1;
    }
    return out;
}

bool isLatin1(const std::string &utf8)
{
    bool lost;
    latin1Of(utf8, &lost);
    return !lost;
}

// The entries in the order of the file's clues: by number, across before
// down for the same number.
std::vector<PuzzleEntry> clueOrder(const Puzzle &puzzle)
{
    std::vector<PuzzleEntry> entries = puzzleEntries(puzzle), ordered;
    size_t across = 0;
    while (across < entries.size() && !entries[across].down)
        across++;
    size_t a = 0, d = across;
    while (a < across || d < entries.size()) {
        if (d == entries.size() || (a < across && entries[a].number <= entries[d].number))
            ordered.push_back(entries[a++]);
        else
            ordered.push_back(entries[d++]);
    }
    return ordered;
}

// The strings that the text checksum covers, as the file holds them.
struct PuzStrings {
    std::string title, author, copyright, notes;
    std::vector<std::string> clues;
};

uint16_t textChecksum(const PuzStrings &strings, bool withNotes, uint16_t sum)
{
    auto add = [&sum](const std::string &text, bool nul) {
        if (!text.empty())
            sum = puzChecksum((const unsigned char *)text.c_str(), text.size() + (nul ? 1 : 0), sum);
    };
    add(strings.title, true);
    add(strings.author, true);
    add(strings.copyright, true);
    for (const std::string &clue : strings.clues)
        add(clue, false);
    if (withNotes)
        add(strings.notes, true);
    return sum;
}

// The four checksums the header keeps: CIB, whole file, and the masked ones.
struct PuzSums {
    uint16_t cib, file;
    unsigned char masked[8];
};

PuzSums checksums(const std::string &bytes, int cells, const PuzStrings &strings, bool withNotes)
{
    const unsigned char *data = (const unsigned char *)bytes.data();
    PuzSums sums;
    sums.cib = puzChecksum(data + cibOffset, cibSize, 0);
    uint16_t solution = puzChecksum(data + headerSize, (size_t)cells, 0);
    uint16_t grid = puzChecksum(data + headerSize + cells, (size_t)cells, 0);
    uint16_t text = textChecksum(strings, withNotes, 0);
    uint16_t file = puzChecksum(data + headerSize, (size_t)cells, sums.cib);
    file = puzChecksum(data + headerSize + cells, (size_t)cells, file);
    sums.file = textChecksum(strings, withNotes, file);
    const uint16_t parts[4] = {sums.cib, solution, grid, text};
    for (int k = 0; k < 4; k++) {
        sums.masked[k] = (unsigned char)(maskLetters[k] ^ (parts[k] & 0xFF));
        sums.masked[4 + k] = (unsigned char)(maskLetters[4 + k] ^ (parts[k] >> 8));
    }
    return sums;
}

PuzzleError puzError(const char *code, long offset, const std::string &field, const std::string &detail)
{
    PuzzleError error;
    error.code = code;
    error.offset = offset;
    error.field = field;
    error.detail = detail;
    return error;
}

// A NUL-terminated string from *at; false when the file ends first.
bool readString(const std::string &bytes, size_t *at, std::string *out)
{
    size_t end = bytes.find('\0', *at);
    if (end == std::string::npos)
        return false;
    *out = bytes.substr(*at, end - *at);
    *at = end + 1;
    return true;
}

// The rebus table: " 0:CH; 1:C'H;" as key -> letters.
bool readRebusTable(const std::string &table, std::map<int, std::string> *rebus)
{
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find(';', start);
        if (end == std::string::npos)
            end = table.size();
        std::string item = table.substr(start, end - start);
        start = end + 1;
        size_t first = item.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        size_t colon = item.find(':', first);
        if (colon == std::string::npos || colon == first || colon - first > 3)
            return false;
        std::string key = item.substr(first, colon - first);
        if (key.find_first_not_of("0123456789") != std::string::npos)
            return false;
        (*rebus)[std::stoi(key)] = item.substr(colon + 1);
    }
    return true;
}

bool cellOf(const std::string &latin1, long offset, std::string *cell, PuzzleError *error)
{
    if (puzzleCellLetters(utf8OfLatin1(latin1), cell))
        return true;
    *error = puzError("bad-char", offset, "solution",
                      "the solution holds '" + utf8OfLatin1(latin1) + "', not letters");
    return false;
}

} // namespace

uint16_t puzChecksum(const unsigned char *data, size_t size, uint16_t start)
{
    unsigned sum = start;
    for (size_t k = 0; k < size; k++) {
        sum = (sum & 1) ? (sum >> 1) + 0x8000 : sum >> 1;
        sum = (sum + data[k]) & 0xFFFF;
    }
    return (uint16_t)sum;
}

bool puzzleReadPuz(const std::string &bytes, Puzzle *puzzle, std::vector<PuzzleNote> *warnings, PuzzleError *error)
{
    if (bytes.size() < 14 || bytes.compare(2, 12, std::string(magic, 12)) != 0) {
        *error = puzError("not-puz", 2, "magic", "no ACROSS&DOWN at byte 2: not a .puz file");
        return false;
    }
    if (bytes.size() < headerSize) {
        *error = puzError("puz-truncated", (long)bytes.size(), "header", "the file ends within its header");
        return false;
    }
    int width = (unsigned char)bytes[0x2C], height = (unsigned char)bytes[0x2D];
    if (width < 1 || height < 1) {
        *error = puzError("grid-size", 0x2C, "dimensions", "the grid has no cells");
        return false;
    }
    int cells = width * height;
    if (bytes.size() < (size_t)headerSize + 2 * (size_t)cells) {
        *error = puzError("puz-truncated", (long)bytes.size(), "grid", "the file ends within its grids");
        return false;
    }
    bool scrambled = (get16(bytes, 0x32) & scrambledTag) != 0;
    unsigned clueCount = get16(bytes, 0x2E);
    // Version "1.3" and later count the notes in the checksums.
    bool withNotes = bytes[0x18] > '1' || (bytes[0x18] == '1' && bytes[0x19] == '.' && bytes[0x1A] >= '3' &&
                                           bytes[0x1A] <= '9');

    PuzStrings strings;
    size_t at = headerSize + 2 * (size_t)cells;
    bool whole = readString(bytes, &at, &strings.title) && readString(bytes, &at, &strings.author) &&
                 readString(bytes, &at, &strings.copyright);
    for (unsigned k = 0; whole && k < clueCount; k++) {
        strings.clues.emplace_back();
        whole = readString(bytes, &at, &strings.clues.back());
    }
    whole = whole && readString(bytes, &at, &strings.notes);
    if (!whole) {
        *error = puzError("puz-truncated", (long)bytes.size(), "strings", "the file ends within its texts");
        return false;
    }

    PuzSums sums = checksums(bytes, cells, strings, withNotes);
    const char *wrongSum = sums.cib != get16(bytes, 0x0E) ? "CIB"
                           : sums.file != get16(bytes, 0x00) ? "file"
                           : bytes.compare(0x10, 8, std::string((const char *)sums.masked, 8)) != 0 ? "masked"
                           : nullptr;
    if (wrongSum) {
        *error = puzError("puz-checksum", wrongSum[0] == 'f' ? 0 : wrongSum[0] == 'C' ? 0x0E : 0x10, wrongSum,
                          std::string("the ") + wrongSum + " checksum is wrong");
        return false;
    }

    // Sections: a name, a length, a checksum, the data and a NUL.
    std::string grbs, rtbl;
    while (bytes.size() - at >= 8) {
        std::string name = bytes.substr(at, 4);
        size_t length = get16(bytes, at + 4);
        unsigned sum = get16(bytes, at + 6);
        if (bytes.size() - at - 8 < length + 1) {
            *error = puzError("puz-truncated", (long)at, name, "the file ends within its section " + name);
            return false;
        }
        std::string data = bytes.substr(at + 8, length);
        if (puzChecksum((const unsigned char *)data.data(), data.size(), 0) != sum) {
            *error = puzError("puz-checksum", (long)at + 6, name, "the checksum of the section " + name + " is wrong");
            return false;
        }
        if (name == "GRBS")
            grbs = data;
        else if (name == "RTBL")
            rtbl = data;
        at += 8 + length + 1;
    }
    std::map<int, std::string> rebus;
    if (!grbs.empty() && (grbs.size() != (size_t)cells || !readRebusTable(rtbl, &rebus))) {
        *error = puzError("puz-rebus", -1, "GRBS", "the rebus sections GRBS and RTBL do not agree");
        return false;
    }

    Puzzle read;
    read.width = width;
    read.height = height;
    for (int k = 0; k < cells; k++) {
        char solution = bytes[headerSize + k];
        std::string cell;
        if (solution == '.' || solution == ':') {
            cell = puzzleBlock;
        } else if (scrambled) {
            cell = "";
        } else if (!grbs.empty() && grbs[k] != 0) {
            auto found = rebus.find((unsigned char)grbs[k] - 1);
            if (found == rebus.end()) {
                *error = puzError("puz-rebus", k, "GRBS", "a rebus cell has no entry in RTBL");
                return false;
            }
            if (!cellOf(found->second, headerSize + k, &cell, error))
                return false;
        } else if (!cellOf(std::string(1, solution), headerSize + k, &cell, error)) {
            return false;
        }
        read.cells.push_back(cell);
    }
    if (scrambled)
        warnings->push_back({"puz-scrambled", "the solution is scrambled: the grid is read without its letters"});

    std::vector<PuzzleEntry> order = clueOrder(read);
    if (order.size() != clueCount) {
        *error = puzError("puz-clues", 0x2E, "clues",
                          "the file has " + std::to_string(clueCount) + " clues for " + std::to_string(order.size()) +
                              " entries");
        return false;
    }
    for (size_t k = 0; k < order.size(); k++)
        read.clues.push_back({order[k].down, order[k].number, utf8OfLatin1(strings.clues[k])});
    read.title = utf8OfLatin1(strings.title);
    read.author = utf8OfLatin1(strings.author);
    read.copyright = utf8OfLatin1(strings.copyright);
    read.notes = utf8OfLatin1(strings.notes);
    *puzzle = std::move(read);
    return true;
}

std::string puzzleWritePuz(const Puzzle &puzzle)
{
    int cells = puzzle.width * puzzle.height;
    std::vector<PuzzleEntry> order = clueOrder(puzzle);
    PuzStrings strings;
    bool lost;
    strings.title = latin1Of(puzzle.title, &lost);
    strings.author = latin1Of(puzzle.author, &lost);
    strings.copyright = latin1Of(puzzle.copyright, &lost);
    strings.notes = latin1Of(puzzle.notes, &lost);
    // Each entry's clue (the last one given for it), in the file's order.
    std::vector<int> clueEntries = puzzleClueEntries(puzzle, order);
    std::vector<const std::string *> texts(order.size(), nullptr);
    for (size_t k = 0; k < clueEntries.size(); k++)
        if (clueEntries[k] >= 0)
            texts[(size_t)clueEntries[k]] = &puzzle.clues[k].text;
    for (const std::string *text : texts)
        strings.clues.push_back(text ? latin1Of(*text, &lost) : std::string());

    std::string bytes(headerSize, '\0');
    bytes.replace(2, 12, std::string(magic, 12));
    bytes.replace(0x18, 4, std::string("1.3", 4));
    bytes[0x2C] = (char)puzzle.width;
    bytes[0x2D] = (char)puzzle.height;
    put16(&bytes, 0x2E, (unsigned)order.size());
    put16(&bytes, 0x30, 1);
    std::string solution, grid, grbs(cells, '\0'), rtbl;
    std::map<std::string, int> rebus;
    for (int k = 0; k < cells; k++) {
        const std::string &cell = puzzle.cells[k];
        std::string letters = latin1Of(cell, &lost);
        if (cell == puzzleBlock) {
            solution += '.';
        } else if (cell.empty()) {
            solution += 'X';
        } else {
            solution += letters[0];
            if (letters.size() > 1) {
                auto found = rebus.find(letters);
                if (found == rebus.end() && (int)rebus.size() <= maxRebus) {
                    found = rebus.insert({letters, (int)rebus.size()}).first;
                    char key[8];
                    snprintf(key, sizeof key, "%2d:", found->second);
                    rtbl += key + letters + ";";
                }
                if (found != rebus.end())
                    grbs[k] = (char)(found->second + 1);
            }
        }
        grid += cell == puzzleBlock ? '.' : '-';
    }
    bytes += solution + grid;
    for (const std::string *text : {&strings.title, &strings.author, &strings.copyright})
        bytes += *text + '\0';
    for (const std::string &clue : strings.clues)
        bytes += clue + '\0';
    bytes += strings.notes + '\0';

    PuzSums sums = checksums(bytes, cells, strings, true);
    put16(&bytes, 0x00, sums.file);
    put16(&bytes, 0x0E, sums.cib);
    bytes.replace(0x10, 8, std::string((const char *)sums.masked, 8));

    if (!rebus.empty()) {
        for (const std::pair<const char *, const std::string *> section : {std::make_pair("GRBS", &grbs),
                                                                             std::make_pair("RTBL", &rtbl)}) {
            std::string head(section.first, 4);
            head += std::string(4, '\0');
            put16(&head, 4, (unsigned)section.second->size());
            put16(&head, 6, puzChecksum((const unsigned char *)section.second->data(), section.second->size(), 0));
            bytes += head + *section.second + '\0';
        }
    }
    return bytes;
}

std::vector<PuzzleNote> puzzlePuzLosses(const Puzzle &puzzle)
{
    std::vector<PuzzleNote> losses;
    if (puzzle.width > 255 || puzzle.height > 255)
        losses.push_back({"grid-size", _(".puz holds at most 255 rows and columns")});
    const std::pair<const char *, const std::string *> fields[] = {
        {N_("title"), &puzzle.title}, {N_("author"), &puzzle.author}, {N_("copyright"), &puzzle.copyright},
        {N_("notes"), &puzzle.notes}};
    for (const auto &field : fields)
        if (!isLatin1(*field.second))
            losses.push_back({"not-latin1", formatted(_("the %s holds characters that ISO-8859-1 cannot hold: "
                                                        "written as '?'"),
                                                      _(field.first))});
    std::vector<int> clueEntries = puzzleClueEntries(puzzle, puzzleEntries(puzzle));
    for (size_t k = 0; k < puzzle.clues.size(); k++) {
        const PuzzleClue &clue = puzzle.clues[k];
        if (clueEntries[k] < 0)
            losses.push_back({"clue-without-entry",
                              formatted(clue.down ? _("clue %d down has no entry in the grid: it is left out")
                                                  : _("clue %d across has no entry in the grid: it is left out"),
                                        clue.number)});
        else if (!isLatin1(clue.text))
            losses.push_back({"not-latin1",
                              formatted(clue.down ? _("clue %d down holds characters that ISO-8859-1 cannot hold: "
                                                      "written as '?'")
                                                  : _("clue %d across holds characters that ISO-8859-1 cannot "
                                                      "hold: written as '?'"),
                                        clue.number)});
    }
    std::map<std::string, int> rebus;
    bool empty = false;
    for (size_t k = 0; k < puzzle.cells.size(); k++) {
        const std::string &cell = puzzle.cells[k];
        empty = empty || cell.empty();
        if (cell.empty() || cell == puzzleBlock)
            continue;
        if (!isLatin1(cell))
            losses.push_back({"not-latin1", formatted(_("cell %zu holds '%s', which ISO-8859-1 cannot hold: "
                                                        "written as '?'"),
                                                      k + 1, cell.c_str())});
        bool lost;
        std::string letters = latin1Of(cell, &lost);
        if (letters.size() > 1)
            rebus.insert({letters, 0});
    }
    if (rebus.size() > maxRebus + 1)
        losses.push_back({"rebus-count", formatted(_(".puz holds at most %d different cells of several letters"),
                                                   (int)maxRebus + 1)});
    if (empty)
        losses.push_back({"empty-cells", _(".puz needs a letter in every open cell: empty cells are written as X")});
    return losses;
}
