// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a grid file (fuzz_checks.h).
#include "fuzz_checks.h"

#include "fill_grid.h"
#include "fill_letters.h"

#include <string.h>

#include <string>

namespace {

// ch and c'h as cells of their own, on bytes that no grid letter uses.
const FillLetters joinedLetters = {0x01, 0x04, {0x01, 0x02, 0x03}, {0x04, 0x05, 0x06}};

// Whether the text has a line that the reader must take as a row and that
// holds a NUL: such a grid must be refused, never read as a shorter row.
bool rowHoldsNul(const std::string &text)
{
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (!line.empty() && line[0] != ';' && line.find('\0') != std::string::npos)
            return true;
    }
    return false;
}

bool isCell(const FillLetters *letters, unsigned char cell)
{
    return cell == fillBlock || cell == fillOpen || (letters && (cell == letters->chByte || cell == letters->cPrimeHByte)) ||
           (fillIsLetter(nullptr, cell) && fillFoldCase(cell) == cell);
}

// Every run of two or more open cells is exactly one slot, and the slots'
// cells point back at them.
const char *checkSlots(const FillGrid &grid)
{
    size_t cells = grid.cells.size();
    if (grid.acrossSlot.size() != cells || grid.downSlot.size() != cells)
        return "slot maps of the wrong size";
    size_t inSlots[2] = {0, 0};
    for (size_t s = 0; s < grid.slots.size(); s++) {
        const FillSlot &slot = grid.slots[s];
        if (slot.length < 2 || slot.row < 0 || slot.column < 0 || slot.row >= grid.rows || slot.column >= grid.columns)
            return "a slot out of the grid or shorter than two cells";
        if ((slot.down ? slot.row : slot.column) + slot.length > (slot.down ? grid.rows : grid.columns))
            return "a slot runs out of the grid";
        for (int k = 0; k < slot.length; k++) {
            int cell = fillSlotCell(&grid, &slot, k);
            if (grid.cells[cell] == fillBlock)
                return "a slot runs over a block";
            if ((slot.down ? grid.downSlot : grid.acrossSlot)[cell] != (int)s)
                return "a slot's cell does not point back at it";
        }
        inSlots[slot.down] += slot.length;
    }
    // The runs, counted the plain way.
    size_t runs[2] = {0, 0};
    for (int down = 0; down < 2; down++) {
        int lines = down ? grid.columns : grid.rows, along = down ? grid.rows : grid.columns;
        for (int line = 0; line < lines; line++) {
            int run = 0;
            for (int k = 0; k <= along; k++) {
                int cell = down ? k * grid.columns + line : line * grid.columns + k;
                if (k < along && grid.cells[cell] != fillBlock) {
                    run++;
                    continue;
                }
                if (run >= 2)
                    runs[down] += run;
                run = 0;
            }
        }
    }
    if (runs[0] != inSlots[0] || runs[1] != inSlots[1])
        return "the slots do not cover exactly the runs of two or more cells";
    return nullptr;
}

const char *checkGrid(const std::string &text, const FillLetters *letters)
{
    FillGrid grid;
    std::string error;
    int result = fillReadGrid(text, letters, &grid, &error);
    if (result != 0) {
        if (result != 1)
            return "a result other than 0 and 1";
        if (error.empty())
            return "a refused grid without a reason";
        return nullptr;
    }
    if (!error.empty())
        return "a grid read with an error message";
    if (rowHoldsNul(text))
        return "a row holding a NUL was read";
    if (grid.rows < 1 || grid.columns < 1 || grid.rows > fillMaxSide || grid.columns > fillMaxSide)
        return "a grid size out of bounds";
    if (grid.cells.size() != (size_t)grid.rows * (size_t)grid.columns)
        return "cells other than rows times columns";
    for (unsigned char cell : grid.cells)
        if (!isCell(letters, cell))
            return "a cell that is neither a block, open nor a small letter";
    return checkSlots(grid);
}

} // namespace

const char *fuzzCheckGrid(const uint8_t *data, size_t size)
{
    std::string text(size ? (const char *)data : "", size);
    const char *broken = checkGrid(text, nullptr);
    if (!broken)
        broken = checkGrid(text, &joinedLetters);
    return broken;
}
