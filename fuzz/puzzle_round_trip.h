// SPDX-License-Identifier: GPL-3.0-or-later
// What the puzzle readers' fuzz checks share: a reader refuses a file with
// an error code and the puzzle unchanged, or reads a whole puzzle that the
// format's writer writes and the reader reads back the same.
#ifndef KROAZER_PUZZLE_ROUND_TRIP_H
#define KROAZER_PUZZLE_ROUND_TRIP_H

#include "puzzle.h"

#include <string>
#include <vector>

// What a reader is handed before it reads: a refused file must leave it so.
inline Puzzle untouched()
{
    Puzzle puzzle;
    puzzle.width = 1;
    puzzle.height = 1;
    puzzle.cells = {"Q"};
    puzzle.title = "untouched";
    puzzle.clues = {{true, 9, "clue"}};
    return puzzle;
}

inline bool same(const Puzzle &a, const Puzzle &b)
{
    if (a.width != b.width || a.height != b.height || a.cells != b.cells || a.title != b.title ||
        a.author != b.author || a.copyright != b.copyright || a.notes != b.notes || a.clues.size() != b.clues.size())
        return false;
    for (size_t k = 0; k < a.clues.size(); k++)
        if (a.clues[k].down != b.clues[k].down || a.clues[k].number != b.clues[k].number ||
            a.clues[k].text != b.clues[k].text)
            return false;
    return true;
}

typedef bool (*Reader)(const std::string &bytes, Puzzle *puzzle, std::vector<PuzzleNote> *warnings,
                       PuzzleError *error);

// One file through a reader: refused with a code and nothing changed, or
// read into a whole puzzle that the format's writer writes and the reader
// reads back the same (when the format can hold all of it).
inline const char *checkReader(const std::string &bytes, Reader read, std::string (*write)(const Puzzle &),
                        std::vector<PuzzleNote> (*losses)(const Puzzle &))
{
    Puzzle puzzle = untouched();
    std::vector<PuzzleNote> warnings;
    PuzzleError error;
    if (!read(bytes, &puzzle, &warnings, &error)) {
        if (error.code.empty())
            return "a file refused without an error code";
        return same(puzzle, untouched()) ? nullptr : "a refused file changed the puzzle";
    }
    PuzzleError invalid;
    if (!puzzleCheck(puzzle, &invalid))
        return "a puzzle read is not whole";
    if (!losses(puzzle).empty())
        return nullptr;
    Puzzle again = untouched();
    if (!read(write(puzzle), &again, &warnings, &error))
        return "a puzzle written is not read back";
    return same(puzzle, again) ? nullptr : "a puzzle written is read back otherwise";
}

#endif
