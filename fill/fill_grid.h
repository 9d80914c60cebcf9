// SPDX-License-Identifier: GPL-3.0-or-later
/* A crossword grid as text: one row a line, '#' a block, '.' an open cell,
 * a letter a fixed cell. Its slots are the runs of two or more cells across
 * and down, numbered in the usual crossword order. */
#ifndef KROAZER_FILL_GRID_H
#define KROAZER_FILL_GRID_H

#include "fill_letters.h"
#include "puzzle.h"

#include <string>
#include <vector>

enum {
    fillMaxSide = puzzleMaxSide,
    fillBlock = '#',
    fillOpen = '.',
};

struct FillSlot {
    int number;      /* the crossword number of its first cell */
    int down;        /* 0 across, 1 down */
    int row, column; /* its first cell, from 0 */
    int length;
};

struct FillGrid {
    int rows, columns;
    /* rows * columns cells, row by row: fillBlock, fillOpen or a letter
     * byte, folded to small letters. */
    std::vector<unsigned char> cells;
    /* The across slots in number order, then the down slots. */
    std::vector<FillSlot> slots;
    /* For every cell, the slot across and the slot down through it, or -1. */
    std::vector<int> acrossSlot, downSlot;
};

/* Reads a grid from UTF-8 text with puzzleReadText (ch and c'h one cell
 * each when letters joins them) and finds its slots. 0 on success; 1 for a
 * malformed grid, with the reason in *error. */
int fillReadGrid(const std::string &text, const FillLetters *letters, FillGrid *grid, std::string *error);

/* The grid of a puzzle (which passes puzzleCheck; CH and C'H cells only
 * with joined letters), with its slots. */
void fillGridOfPuzzle(const Puzzle *puzzle, const FillLetters *letters, FillGrid *grid);

/* The index of the cell that is letter `position` of a slot. */
int fillSlotCell(const FillGrid *grid, const FillSlot *slot, int position);

/* "12 down": how messages name a slot. */
std::string fillSlotName(const FillSlot *slot);

#endif
