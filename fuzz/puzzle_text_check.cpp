// SPDX-License-Identifier: GPL-3.0-or-later
// The grid text reader of puzzle/ over fuzzed files, and its writer
// (fuzz_checks.h).
#include "fuzz_checks.h"
#include "puzzle_round_trip.h"

#include "puzzle_text.h"

const char *fuzzCheckPuzzleText(const uint8_t *data, size_t size)
{
    // The first byte's low bit: ch and c'h one cell each or not.
    bool joined = size > 0 && (data[0] & 1);
    std::string text = size > 0 ? std::string((const char *)data + 1, size - 1) : std::string();
    Puzzle puzzle = untouched();
    PuzzleError error;
    if (!puzzleReadText(text, joined, &puzzle, &error)) {
        if (error.code.empty())
            return "a grid refused without an error code";
        return same(puzzle, untouched()) ? nullptr : "a refused grid changed the puzzle";
    }
    PuzzleError invalid;
    if (!puzzleCheck(puzzle, &invalid))
        return "a grid read is not whole";
    // Written, it reads back joined when it holds CH or C'H, else plain.
    bool written = false;
    for (const std::string &cell : puzzle.cells)
        written = written || cell == "CH" || cell == "C'H";
    Puzzle again = untouched();
    if (!puzzleReadText(puzzleWriteText(puzzle), written, &again, &error))
        return "a grid written is not read back";
    return again.cells == puzzle.cells && again.width == puzzle.width ? nullptr : "a grid written is read back otherwise";
}
