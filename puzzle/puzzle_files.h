// SPDX-License-Identifier: GPL-3.0-or-later
// A puzzle file in any of the formats kroazer reads and writes, named by
// its format: "text" (the grid text), "ipuz" or "puz"; and the puzzle as
// the JSON that the web page exchanges with the module.
#ifndef KROAZER_PUZZLE_FILES_H
#define KROAZER_PUZZLE_FILES_H

#include "puzzle.h"

// The format of a file, from its first bytes, else from its name's
// extension: "puz", "ipuz" or "text".
std::string puzzleFormatOf(const std::string &bytes, const std::string &fileName);

// Reads a file in the format puzzleFormatOf finds (its grid text read with
// ch and c'h as one cell each when `joined`). true with *format, *puzzle
// and *warnings; false with *error, the puzzle unchanged.
bool puzzleReadFile(const std::string &bytes, const std::string &fileName, bool joined, std::string *format,
                    Puzzle *puzzle, std::vector<PuzzleNote> *warnings, PuzzleError *error);

// true when the format is one of "text", "ipuz" and "puz".
bool puzzleKnownFormat(const std::string &format);

// What the format cannot hold of the puzzle, to be said before writing.
std::vector<PuzzleNote> puzzleLosses(const Puzzle &puzzle, const std::string &format);

// The puzzle written in the format (a known one; the puzzle must pass
// puzzleCheck).
std::string puzzleWrite(const Puzzle &puzzle, const std::string &format);

// The puzzle as JSON: {"width","height","cells":[...],"title","author",
// "copyright","notes","clues":[{"direction","number","text"}]}.
std::string puzzleToJson(const Puzzle &puzzle);
// And back (cells' letters in any case, taken in capitals), checked with
// puzzleCheck. false with *error ("bad-json", "bad-field", "grid-size",
// "bad-char").
bool puzzleFromJson(const std::string &json, Puzzle *puzzle, PuzzleError *error);

// A note as JSON: {"code":...,"detail":...}; a list of them as an array.
std::string puzzleNotesJson(const std::vector<PuzzleNote> &notes);
// An error as JSON: {"ok":false,"error":code,"line"?,"offset"?,"field"?,"detail"}.
std::string puzzleErrorJson(const PuzzleError &error);

#endif
