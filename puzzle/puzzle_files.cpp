// SPDX-License-Identifier: GPL-3.0-or-later
// The formats side by side: which one a file is, and the puzzle as JSON.
#include "puzzle_files.h"

#include "json.h"
#include "puzzle_ipuz.h"
#include "puzzle_puz.h"
#include "puzzle_text.h"

namespace {

bool endsWith(const std::string &name, const char *suffix)
{
    size_t n = std::char_traits<char>::length(suffix);
    if (name.size() < n)
        return false;
    for (size_t k = 0; k < n; k++) {
        char c = name[name.size() - n + k];
        if ((c >= 'A' && c <= 'Z' ? c + 32 : c) != suffix[k])
            return false;
    }
    return true;
}

PuzzleError jsonFieldError(const char *field, const char *detail)
{
    PuzzleError error;
    error.code = "bad-field";
    error.field = field;
    error.detail = detail;
    return error;
}

bool stringMember(const JsonValue &root, const char *name, std::string *out, PuzzleError *error)
{
    const JsonValue *value = root.member(name);
    if (!value)
        return true;
    if (value->kind != JsonValue::String) {
        *error = jsonFieldError(name, "must be a string");
        return false;
    }
    *out = value->text;
    return true;
}

} // namespace

std::string puzzleFormatOf(const std::string &bytes, const std::string &fileName)
{
    if (bytes.size() >= 14 && bytes.compare(2, 12, std::string("ACROSS&DOWN", 12)) == 0)
        return "puz";
    size_t first = bytes.find_first_not_of(" \t\r\n");
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        first = bytes.find_first_not_of(" \t\r\n", 3);
    if (first != std::string::npos && (bytes[first] == '{' || bytes.compare(first, 5, "ipuz(") == 0))
        return "ipuz";
    if (endsWith(fileName, ".puz"))
        return "puz";
    if (endsWith(fileName, ".ipuz"))
        return "ipuz";
    return "text";
}

bool puzzleReadFile(const std::string &bytes, const std::string &fileName, bool joined, std::string *format,
                    Puzzle *puzzle, std::vector<PuzzleNote> *warnings, PuzzleError *error)
{
    *format = puzzleFormatOf(bytes, fileName);
    if (*format == "puz")
        return puzzleReadPuz(bytes, puzzle, warnings, error);
    if (*format == "ipuz")
        return puzzleReadIpuz(bytes, puzzle, warnings, error);
    std::string text = bytes;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    return puzzleReadText(text, joined, puzzle, error);
}

bool puzzleKnownFormat(const std::string &format)
{
    return format == "text" || format == "ipuz" || format == "puz";
}

std::vector<PuzzleNote> puzzleLosses(const Puzzle &puzzle, const std::string &format)
{
    if (format == "puz")
        return puzzlePuzLosses(puzzle);
    if (format == "ipuz")
        return puzzleIpuzLosses(puzzle);
    return puzzleTextLosses(puzzle);
}

std::string puzzleWrite(const Puzzle &puzzle, const std::string &format)
{
    if (format == "puz")
        return puzzleWritePuz(puzzle);
    if (format == "ipuz")
        return puzzleWriteIpuz(puzzle);
    return puzzleWriteText(puzzle);
}

std::string puzzleToJson(const Puzzle &puzzle)
{
    std::string out = "{\"width\":" + std::to_string(puzzle.width) + ",\"height\":" + std::to_string(puzzle.height) +
                      ",\"cells\":[";
    for (size_t k = 0; k < puzzle.cells.size(); k++)
        out += (k ? "," : "") + jsonQuoted(puzzle.cells[k]);
    out += "],\"title\":" + jsonQuoted(puzzle.title) + ",\"author\":" + jsonQuoted(puzzle.author) +
           ",\"copyright\":" + jsonQuoted(puzzle.copyright) + ",\"notes\":" + jsonQuoted(puzzle.notes) + ",\"clues\":[";
    for (size_t k = 0; k < puzzle.clues.size(); k++) {
        const PuzzleClue &clue = puzzle.clues[k];
        out += std::string(k ? "," : "") + "{\"direction\":" + (clue.down ? "\"down\"" : "\"across\"") +
               ",\"number\":" + std::to_string(clue.number) + ",\"text\":" + jsonQuoted(clue.text) + "}";
    }
    return out + "]}";
}

bool puzzleFromJson(const std::string &json, Puzzle *puzzle, PuzzleError *error)
{
    JsonValue root;
    JsonError jsonError;
    if (!jsonParse(json, &root, &jsonError)) {
        error->code = "bad-json";
        error->line = jsonError.line;
        error->offset = jsonError.offset;
        error->detail = jsonError.detail;
        return false;
    }
    if (root.kind != JsonValue::Object) {
        *error = jsonFieldError("", "a puzzle is an object");
        return false;
    }
    Puzzle read;
    const JsonValue *width = root.member("width"), *height = root.member("height"), *cells = root.member("cells");
    long w = 0, h = 0;
    if (!width || !height || !width->wholeNumber(0, 1 << 20, &w) || !height->wholeNumber(0, 1 << 20, &h)) {
        *error = jsonFieldError("width", "width and height must be whole numbers");
        return false;
    }
    read.width = (int)w;
    read.height = (int)h;
    if (!cells || cells->kind != JsonValue::Array) {
        *error = jsonFieldError("cells", "cells must be an array of strings");
        return false;
    }
    for (const JsonValue &cell : cells->items) {
        if (cell.kind != JsonValue::String) {
            *error = jsonFieldError("cells", "cells must be an array of strings");
            return false;
        }
        // Letters in any case are taken, in capitals; puzzleCheck refuses
        // what is no letter.
        std::string letters;
        read.cells.push_back(puzzleCellLetters(cell.text, &letters) ? letters : cell.text);
    }
    if (!stringMember(root, "title", &read.title, error) || !stringMember(root, "author", &read.author, error) ||
        !stringMember(root, "copyright", &read.copyright, error) || !stringMember(root, "notes", &read.notes, error))
        return false;
    if (const JsonValue *clues = root.member("clues")) {
        if (clues->kind != JsonValue::Array) {
            *error = jsonFieldError("clues", "clues must be an array");
            return false;
        }
        for (const JsonValue &clue : clues->items) {
            const JsonValue *direction = clue.member("direction"), *number = clue.member("number"),
                            *text = clue.member("text");
            long n = 0;
            if (!direction || direction->kind != JsonValue::String ||
                (direction->text != "across" && direction->text != "down") || !number ||
                !number->wholeNumber(1, 1 << 20, &n) || (text && text->kind != JsonValue::String)) {
                *error = jsonFieldError("clues", "a clue needs a direction (across or down), a number and a text");
                return false;
            }
            read.clues.push_back({direction->text == "down", (int)n, text ? text->text : ""});
        }
    }
    if (!puzzleCheck(read, error))
        return false;
    *puzzle = std::move(read);
    return true;
}

std::string puzzleNotesJson(const std::vector<PuzzleNote> &notes)
{
    std::string out = "[";
    for (size_t k = 0; k < notes.size(); k++)
        out += std::string(k ? "," : "") + "{\"code\":" + jsonQuoted(notes[k].code) +
               ",\"detail\":" + jsonQuoted(notes[k].detail) + "}";
    return out + "]";
}

std::string puzzleErrorJson(const PuzzleError &error)
{
    std::string out = "{\"ok\":false,\"error\":" + jsonQuoted(error.code);
    if (error.line > 0)
        out += ",\"line\":" + std::to_string(error.line);
    if (error.offset >= 0)
        out += ",\"offset\":" + std::to_string(error.offset);
    if (!error.field.empty())
        out += ",\"field\":" + jsonQuoted(error.field);
    return out + ",\"detail\":" + jsonQuoted(error.detail) + "}";
}
