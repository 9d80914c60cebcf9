// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a grid: rows of cells in UTF-8, converted to Windows-1252 as the
// patterns are, then the slots found and numbered.
#include "fill_grid.h"

#include "breton_letters.h"
#include "codepage.h"

namespace {

std::string lineText(int line) { return "line " + std::to_string(line); }

// The character at byte `offset` of a Windows-1252 text, shown in UTF-8.
std::string shownCharacter(const std::string &cp1252, size_t offset)
{
    return utf8Of(std::string(1, cp1252[offset]));
}

// Turns one row of Windows-1252 text into cells. 0 on success.
int readRow(const std::string &row, const FillLetters *letters, int line, std::vector<unsigned char> *cells,
            std::string *error)
{
    for (size_t i = 0; i < row.size(); i++) {
        unsigned char byte = (unsigned char)row[i];
        // ch or c'h, when they are cells of their own.
        int letter = bretonCh;
        size_t spelled =
            letters ? bretonLetterSpelledAt((const unsigned char *)row.data() + i, row.size() - i, &letter) : 0;
        unsigned char joined = !spelled ? 0 : letter == bretonCh ? letters->chByte : letters->cPrimeHByte;
        if (letters && letters->chByte && (byte == ' ' || byte == '\t')) {
            continue; // what keeps the columns aligned around CH and C'H
        } else if (byte == fillBlock || byte == fillOpen) {
            cells->push_back(byte);
        } else if (joined) {
            cells->push_back(joined);
            i += spelled - 1;
        } else if (fillIsLetter(nullptr, byte)) {
            cells->push_back(fillFoldCase(byte));
        } else {
            *error = lineText(line) + ", cell " + std::to_string(cells->size() + 1) + ": '" + shownCharacter(row, i) +
                     "' is neither a letter, '.' (an open cell) nor '#' (a block)";
            return 1;
        }
    }
    return 0;
}

// Adds the slots of one direction, walking the cells in row order so that
// the slots come in number order.
void findSlots(FillGrid *grid, int down, const std::vector<int> &numbers)
{
    std::vector<int> &through = down ? grid->downSlot : grid->acrossSlot;
    for (int row = 0; row < grid->rows; row++) {
        for (int column = 0; column < grid->columns; column++) {
            int cell = row * grid->columns + column;
            if (numbers[cell] == 0 || through[cell] != -1 || grid->cells[cell] == fillBlock)
                continue;
            int length = 0;
            int r = row, c = column;
            while (r < grid->rows && c < grid->columns && grid->cells[r * grid->columns + c] != fillBlock) {
                length++;
                (down ? r : c)++;
            }
            if (length < 2)
                continue;
            FillSlot slot = {numbers[cell], down, row, column, length};
            for (int k = 0; k < length; k++)
                through[fillSlotCell(grid, &slot, k)] = (int)grid->slots.size();
            grid->slots.push_back(slot);
        }
    }
}

int isBlockAt(const FillGrid *grid, int row, int column)
{
    return row < 0 || column < 0 || row >= grid->rows || column >= grid->columns ||
           grid->cells[row * grid->columns + column] == fillBlock;
}

// The crossword numbers: a cell that begins a run of two or more cells
// across or down gets the next number.
std::vector<int> numberCells(const FillGrid *grid)
{
    std::vector<int> numbers(grid->cells.size(), 0);
    int next = 1;
    for (int row = 0; row < grid->rows; row++) {
        for (int column = 0; column < grid->columns; column++) {
            if (isBlockAt(grid, row, column))
                continue;
            int across = isBlockAt(grid, row, column - 1) && !isBlockAt(grid, row, column + 1);
            int down = isBlockAt(grid, row - 1, column) && !isBlockAt(grid, row + 1, column);
            if (across || down)
                numbers[row * grid->columns + column] = next++;
        }
    }
    return numbers;
}

} // namespace

int fillSlotCell(const FillGrid *grid, const FillSlot *slot, int position)
{
    return slot->down ? (slot->row + position) * grid->columns + slot->column
                      : slot->row * grid->columns + slot->column + position;
}

std::string fillSlotName(const FillSlot *slot)
{
    return std::to_string(slot->number) + (slot->down ? " down" : " across");
}

int fillReadGrid(const std::string &text, const FillLetters *letters, FillGrid *grid, std::string *error)
{
    grid->rows = grid->columns = 0;
    grid->cells.clear();
    grid->slots.clear();
    int firstRowLine = 0;
    int line = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(start, end - start);
        start = end + 1;
        line++;
        while (!raw.empty() && (raw.back() == '\r' || raw.back() == ' ' || raw.back() == '\t'))
            raw.pop_back();
        if (raw.empty() || raw[0] == ';')
            continue;

        size_t bad = raw.find('\0');
        if (bad != std::string::npos) {
            *error = lineText(line) + " holds a NUL byte (at byte " + std::to_string(bad + 1) + ")";
            return 1;
        }
        std::string converted;
        if (cp1252Of(raw, &converted, &bad) != 0) {
            *error = lineText(line) + " holds a character that Windows-1252 cannot hold (at byte " +
                     std::to_string(bad + 1) + ")";
            return 1;
        }

        std::vector<unsigned char> row;
        if (readRow(converted, letters, line, &row, error))
            return 1;
        if (grid->rows == 0) {
            firstRowLine = line;
            grid->columns = (int)row.size();
            if (row.size() > fillMaxSide) {
                *error = lineText(line) + ": a row may have at most " + std::to_string(fillMaxSide) + " cells";
                return 1;
            }
        } else if ((int)row.size() != grid->columns) {
            *error = lineText(line) + " has " + std::to_string(row.size()) + " cells, but the first row (" +
                     lineText(firstRowLine) + ") has " + std::to_string(grid->columns) +
                     ": every row must have the same length";
            return 1;
        }
        if (grid->rows == fillMaxSide) {
            *error = "a grid may have at most " + std::to_string(fillMaxSide) + " rows";
            return 1;
        }
        grid->cells.insert(grid->cells.end(), row.begin(), row.end());
        grid->rows++;
    }
    if (grid->rows == 0) {
        *error = "the grid has no rows";
        return 1;
    }

    grid->acrossSlot.assign(grid->cells.size(), -1);
    grid->downSlot.assign(grid->cells.size(), -1);
    std::vector<int> numbers = numberCells(grid);
    findSlots(grid, 0, numbers);
    findSlots(grid, 1, numbers);
    return 0;
}
