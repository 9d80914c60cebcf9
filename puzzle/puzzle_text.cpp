// SPDX-License-Identifier: GPL-3.0-or-later
// The grid text, read and written. Rows are converted to Windows-1252, as
// the patterns are, so that a letter is one byte.
#include "puzzle_text.h"

#include "breton_letters.h"
#include "codepage.h"
#include "formatted.h"
#include "letter_case.h"
#include "translation.h"

#include <algorithm>

namespace {

// Converts between the line-based grid text and a Puzzle, whose cells lie row after row in one
// vector. Reading trims and checks each line, converts it to single bytes, splits it into cells
// and appends them to a local grid, which replaces the caller's only after the last line has
// passed. Writing measures the columns first and then lays out the rows, so that joined reading
// gives the same cells again. The writer and the list of losses put the same question to one
// helper, so they agree on what cannot be held. Failures carry a line and an offset counted from
// 1, or -1 where no offset applies.
PuzzleError errorAt(const char *code, int line, long offset, const std::string &detail)
{
    PuzzleError error;
    error.code = code;
    error.line = line;
    error.offset = offset;
    error.detail = detail;
    return error;
}

// One row of Windows-1252 text as cells. true on success.
bool readRow(const std::string &row, bool joined, int line, std::vector<std::string> *cells, PuzzleError *error)
{
    for (size_t i = 0; i < row.size(); i++) {
        unsigned char byte = (unsigned char)row[i];
        // Holds a meaningful value only when spelled is not zero; the branches below test that
        // first.
        int letter = bretonCh;
        size_t spelled =
            joined ? bretonLetterSpelledAt((const unsigned char *)row.data() + i, row.size() - i, &letter) : 0;
        if (joined && (byte == ' ' || byte == '\t')) {
            continue; // what keeps the columns aligned around CH and C'H
        } else if (byte == '#') {
            cells->push_back(puzzleBlock);
        } else if (byte == '.') {
            cells->push_back("");
        } else if (spelled) {
            cells->push_back(letter == bretonCh ? "CH" : "C'H");
            // The loop itself adds one, so a two-byte CH moves on by two in all.
            i += spelled - 1;
        } else if (letterIsLetter(byte)) {
            cells->push_back(utf8Of(std::string(1, (char)letterCapital(byte))));
        } else {
            *error = errorAt("bad-char", line, (long)cells->size() + 1,
                             formatted(_("line %d, cell %zu: '%s' is neither a letter, '.' (an open cell) "
                                         "nor '#' (a block)"),
                                       line, cells->size() + 1, utf8Of(std::string(1, (char)byte)).c_str()));
            return false;
        }
    }
    return true;
}

// A cell as the text writes it, or "" when the text cannot hold it.
std::string cellText(const std::string &cell)
{
    if (cell.empty())
        return ".";
    if (cell == puzzleBlock || cell == "CH" || cell == "C'H")
        return cell;
    std::string bytes;
    // The cell must convert whole and come to one letter byte: "AB" converts but has two bytes, so
    // it is refused.
    if (cp1252Of(cell, &bytes, nullptr) == 0 && bytes.size() == 1 && letterIsLetter((unsigned char)bytes[0]))
        return cell;
    return "";
}

} // namespace

bool puzzleReadText(const std::string &text, bool joined, Puzzle *puzzle, PuzzleError *error)
{
    // Every early return drops this local grid, which is what leaves the caller's puzzle as it
    // was.
    Puzzle read;
    int firstRowLine = 0;
    int line = 0;
    // A final newline adds no extra row, since start then equals the size; a last line without one
    // is still read.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(start, end - start);
        start = end + 1;
        // Skipped lines count too, so that the numbers in messages match the file as an editor
        // shows it.
        line++;
        // Runs before the test for an empty line, so a line of spaces or a lone carriage return is
        // skipped as blank.
        while (!raw.empty() && (raw.back() == '\r' || raw.back() == ' ' || raw.back() == '\t'))
            raw.pop_back();
        if (raw.empty() || raw[0] == ';')
            continue;
        // A NUL would end the row early anywhere it is read as a C string.
        size_t nul = raw.find('\0');
        if (nul != std::string::npos) {
            *error = errorAt("nul-byte", line, (long)nul + 1,
                             formatted(_("line %d holds a NUL byte (at byte %zu)"), line, nul + 1));
            return false;
        }

        size_t bad = 0;
        std::string converted;
        if (cp1252Of(raw, &converted, &bad) != 0) {
            *error = errorAt("encoding", line, (long)bad + 1,
                             formatted(_("line %d holds a character that Windows-1252 cannot hold (at byte %zu)"),
                                       line, bad + 1));
            return false;
        }
        std::vector<std::string> row;
        if (!readRow(converted, joined, line, &row, error))
            return false;
        // The first row sets the width that all later rows must match, so the side limit need be
        // tested only here.
        if (read.height == 0) {
            firstRowLine = line;
            read.width = (int)row.size();
            if (row.size() > puzzleMaxSide) {
                *error = errorAt("grid-size", line, -1,
                                 formatted(_("line %d: a row may have at most %d cells"), line, (int)puzzleMaxSide));
                return false;
            }
        } else if ((int)row.size() != read.width) {
            *error = errorAt("ragged", line, -1,
                             formatted(_("line %d has %zu cells, but the first row (line %d) has %d: every row "
                                         "must have the same length"),
                                       line, row.size(), firstRowLine, read.width));
            return false;
        }
        // Tested before the row is added: row number puzzleMaxSide is accepted and the next one
        // refused.
        if (read.height == puzzleMaxSide) {
            *error = errorAt("grid-size", line, -1,
                             formatted(_("a grid may have at most %d rows"), (int)puzzleMaxSide));
            return false;
        }
        // The cell at a row and column lies at row * width + column: in a grid 3 wide, row 1,
        // column 2 is index 5.
        read.cells.insert(read.cells.end(), row.begin(), row.end());
        read.height++;
    }
    if (read.height == 0) {
        *error = errorAt("empty", 0, -1, _("the grid has no rows"));
        return false;
    }
    *puzzle = std::move(read);
    return true;
}

// Two passes: a column's width is known only after all its cells are seen, so no row can be laid
// out during the first.
std::string puzzleWriteText(const Puzzle &puzzle)
{
    std::vector<std::string> cells(puzzle.cells.size());
    std::vector<size_t> widths(puzzle.width, 1);
    bool joined = false;
    for (size_t k = 0; k < cells.size(); k++) {
        joined = joined || puzzle.cells[k] == "CH" || puzzle.cells[k] == "C'H";
        cells[k] = cellText(puzzle.cells[k]);
        // Writing a dot keeps the number of cells in the row, without which the text would read
        // back as ragged.
        if (cells[k].empty())
            cells[k] = ".";
        // Widths in characters: CH and C'H are the only cells wider than one.
        size_t width = cells[k] == "CH" ? 2 : cells[k] == "C'H" ? 3 : 1;
        // The remainder is the column: in a grid 5 wide, index 7 falls in column 2.
        widths[k % puzzle.width] = std::max(widths[k % puzzle.width], width);
    }
    std::string text;
    for (int row = 0; row < puzzle.height; row++) {
        std::string line;
        for (int column = 0; column < puzzle.width; column++) {
            const std::string &cell = cells[(size_t)row * puzzle.width + column];
            size_t width = cell == "CH" ? 2 : cell == "C'H" ? 3 : 1;
            // In a column that holds C'H, "A" gets two spaces and "CH" one. With neither CH nor
            // C'H in the grid all widths are 1 and no space is written, as reading without joining
            // requires.
            line += cell + std::string(widths[column] - width, ' ');
            // Read with ch and c'h joined, a C cell and an H cell side by
            // side would be one CH cell: a space parts them.
            if (joined && cell == "C" && widths[column] == 1 && column + 1 < puzzle.width &&
                cells[(size_t)row * puzzle.width + column + 1] == "H")
                line += ' ';
        }
        // Drops the padding after the last cell. If nothing but spaces were found, npos + 1 wraps
        // to 0 and the line is empty.
        text += line.substr(0, line.find_last_not_of(' ') + 1) + '\n';
    }
    return text;
}

std::vector<PuzzleNote> puzzleTextLosses(const Puzzle &puzzle)
{
    std::vector<PuzzleNote> losses;
    // N_ only marks the names for translation. The untranslated name serves as the note's code,
    // and _ translates it for the message.
    const std::pair<const char *, const std::string *> fields[] = {
        {N_("title"), &puzzle.title}, {N_("author"), &puzzle.author}, {N_("copyright"), &puzzle.copyright},
        {N_("notes"), &puzzle.notes}};
    for (const auto &field : fields)
        if (!field.second->empty())
            losses.push_back({field.first, formatted(_("the grid text holds no %s"), _(field.first))});
    // One note stands for all the clues, so the search ends at the first that has text.
    for (const PuzzleClue &clue : puzzle.clues) {
        if (!clue.text.empty()) {
            losses.push_back({"clues", _("the grid text holds no clues")});
            break;
        }
    }
    for (size_t k = 0; k < puzzle.cells.size(); k++) {
        const std::string &cell = puzzle.cells[k];
        // Open cells pass, since their text is ".". The number in the note counts through the
        // whole grid from 1, row after row.
        if (cellText(cell).empty()) {
            losses.push_back({"cell-letters",
                              formatted(_("cell %zu holds '%s', more than one letter: it is written as an open cell"),
                                        k + 1, cell.c_str())});
        }
    }
    return losses;
}
