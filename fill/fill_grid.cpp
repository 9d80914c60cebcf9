// SPDX-License-Identifier: GPL-3.0-or-later
// A grid for the filler: read by the puzzle's text reader, its cells as
// Windows-1252 bytes, its slots the puzzle's entries.
#include "fill_grid.h"

#include "codepage.h"
#include "puzzle_text.h"

namespace {

// A cell of the puzzle as the filler's byte.
unsigned char cellByte(const std::string &cell, const FillLetters *letters)
{
    if (cell.empty())
        return fillOpen;
    if (cell == puzzleBlock)
        return fillBlock;
    // A null letters or a zero chByte means that no single byte stands for CH or C'H; such a cell
    // then counts as open.
    bool joined = letters && letters->chByte;
    if (cell == "CH" || cell == "C'H")
        return !joined ? (unsigned char)fillOpen : cell == "CH" ? letters->chByte : letters->cPrimeHByte;
    std::string bytes;
    cp1252Of(cell, &bytes, nullptr);
    return fillFoldCase((unsigned char)bytes[0]);
}

} // namespace

int fillSlotCell(const FillGrid *grid, const FillSlot *slot, int position)
{
    // In a grid of 15 columns, position 4 of a slot starting at row 2, column 3 is cell (2 + 4) *
    // 15 + 3 = 93 down, or 2 * 15 + 3 + 4 = 37 across.
    return slot->down ? (slot->row + position) * grid->columns + slot->column
                      : slot->row * grid->columns + slot->column + position;
}

std::string fillSlotName(const FillSlot *slot)
{
    return std::to_string(slot->number) + (slot->down ? " down" : " across");
}

int fillReadGrid(const std::string &text, const FillLetters *letters, FillGrid *grid, std::string *error)
{
    Puzzle puzzle;
    PuzzleError problem;
    // The grid is written only after the text has been read, so a malformed text leaves *grid
    // unchanged.
    if (!puzzleReadText(text, letters && letters->chByte, &puzzle, &problem)) {
        *error = problem.detail;
        return 1;
    }
    fillGridOfPuzzle(&puzzle, letters, grid);
    return 0;
}

void fillGridOfPuzzle(const Puzzle *puzzle, const FillLetters *letters, FillGrid *grid)
{
    grid->rows = puzzle->height;
    grid->columns = puzzle->width;
    grid->cells.clear();
    for (const std::string &cell : puzzle->cells)
        grid->cells.push_back(cellByte(cell, letters));
    grid->slots.clear();
    // Blocks keep -1 in both maps, and so does a cell in the direction where no entry runs through
    // it.
    grid->acrossSlot.assign(grid->cells.size(), -1);
    grid->downSlot.assign(grid->cells.size(), -1);
    for (const PuzzleEntry &entry : puzzleEntries(*puzzle)) {
        FillSlot slot = {entry.number, entry.down ? 1 : 0, entry.row, entry.column, entry.length};
        std::vector<int> &through = slot.down ? grid->downSlot : grid->acrossSlot;
        // The slot is not in the list yet, so the list's present size is the index it is about to
        // get; adding it first would make every cell point one slot too far.
        for (int k = 0; k < slot.length; k++)
            through[fillSlotCell(grid, &slot, k)] = (int)grid->slots.size();
        grid->slots.push_back(slot);
    }
}
