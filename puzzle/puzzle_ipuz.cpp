// SPDX-License-Identifier: GPL-3.0-or-later
// .ipuz read and written with the project's own JSON reader.
#include "puzzle_ipuz.h"

#include "json.h"

namespace {

const char ipuzVersion[] = "http://ipuz.org/v2";
const char crosswordKind[] = "http://ipuz.org/crossword#1";
const char kindPrefix[] = "http://ipuz.org/crossword";

PuzzleError fieldError(const char *code, const std::string &field, const std::string &detail)
{
    PuzzleError error;
    error.code = code;
    error.field = field;
    error.detail = detail;
    return error;
}

bool startsWith(const std::string &text, const char *prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// A grid value as text: a string as it is, a whole number written out;
// anything else "".
std::string valueText(const JsonValue &value)
{
    if (value.kind == JsonValue::String)
        return value.text;
    long number;
    if (value.wholeNumber(-1000000, 1000000, &number))
        return std::to_string(number);
    return "";
}

// A cell of the grid arrays, which may be an object with the value in
// "cell" (puzzle) or "value" (solution); an object without it (a styled
// cell) is an empty one, not an omitted one.
const JsonValue &cellValue(const JsonValue &cell, const char *key)
{
    static const JsonValue empty = [] {
        JsonValue value;
        value.kind = JsonValue::String;
        return value;
    }();
    if (cell.kind != JsonValue::Object)
        return cell;
    const JsonValue *inner = cell.member(key);
    return inner ? *inner : empty;
}

// The grid array under `name`: height rows of width values. Null when
// the field is missing and may be; false on a wrong shape.
bool gridArray(const JsonValue &root, const char *name, int width, int height, const JsonValue **grid,
               PuzzleError *error)
{
    *grid = root.member(name);
    if (!*grid)
        return true;
    if ((*grid)->kind != JsonValue::Array || (*grid)->items.size() != (size_t)height) {
        *error = fieldError("grid-size", name, std::string("\"") + name + "\" needs " + std::to_string(height) + " rows");
        return false;
    }
    for (size_t row = 0; row < (size_t)height; row++) {
        const JsonValue &cells = (*grid)->items[row];
        if (cells.kind != JsonValue::Array || cells.items.size() != (size_t)width) {
            *error = fieldError("grid-size", name,
                                std::string("row ") + std::to_string(row + 1) + " of \"" + name + "\" needs " +
                                    std::to_string(width) + " cells");
            return false;
        }
    }
    return true;
}

bool textField(const JsonValue &root, const char *name, std::string *out, PuzzleError *error)
{
    const JsonValue *value = root.member(name);
    if (!value || value->kind == JsonValue::Null)
        return true;
    if (value->kind != JsonValue::String) {
        *error = fieldError("bad-field", name, std::string("\"") + name + "\" must be a string");
        return false;
    }
    *out = value->text;
    return true;
}

// The clues of one direction: [number, text], {"number":..., "clue":...}
// or a plain text (which has no number and is skipped with a warning).
void readClues(const JsonValue &list, bool down, Puzzle *puzzle, std::vector<PuzzleNote> *warnings)
{
    for (const JsonValue &clue : list.items) {
        const JsonValue *number = nullptr, *text = nullptr;
        if (clue.kind == JsonValue::Array && clue.items.size() >= 2) {
            number = &clue.items[0];
            text = &clue.items[1];
        } else if (clue.kind == JsonValue::Object) {
            number = clue.member("number");
            text = clue.member("clue");
        }
        long n = 0;
        std::string shown = number ? valueText(*number) : "";
        bool numbered = !shown.empty() && shown.find_first_not_of("0123456789") == std::string::npos &&
                        shown.size() < 7 && (n = std::stol(shown)) > 0;
        if (!numbered || !text || text->kind != JsonValue::String) {
            warnings->push_back({"clue-skipped", std::string("a clue ") + (down ? "down" : "across") +
                                                     " without a single number and a text was skipped"});
            continue;
        }
        puzzle->clues.push_back({down, (int)n, text->text});
    }
}

} // namespace

bool puzzleReadIpuz(const std::string &bytes, Puzzle *puzzle, std::vector<PuzzleNote> *warnings, PuzzleError *error)
{
    if (bytes.size() > ipuzMaxBytes) {
        *error = fieldError("too-big", "", "the file is larger than " + std::to_string(ipuzMaxBytes >> 20) + " MiB");
        return false;
    }
    std::string text = bytes;
    if (startsWith(text, "\xEF\xBB\xBF"))
        text.erase(0, 3);
    // The older form, wrapped in a call: ipuz({...})
    size_t first = text.find_first_not_of(" \t\r\n");
    size_t last = text.find_last_not_of(" \t\r\n;");
    if (first != std::string::npos && text.compare(first, 5, "ipuz(") == 0 && text[last] == ')') {
        // Blanks where the wrapper was, so that offsets stay those of the file.
        text = std::string(first + 5, ' ') + text.substr(first + 5, last - first - 5);
    }
    JsonValue root;
    JsonError jsonError;
    if (!jsonParse(text, &root, &jsonError)) {
        *error = fieldError("bad-json", "", jsonError.detail);
        error->line = jsonError.line;
        error->offset = jsonError.offset;
        return false;
    }
    const JsonValue *version = root.member("version");
    if (root.kind != JsonValue::Object || !version || version->kind != JsonValue::String ||
        !startsWith(version->text, "http://ipuz.org/")) {
        *error = fieldError("not-ipuz", "version", "no \"version\" of http://ipuz.org/: not an .ipuz file");
        return false;
    }
    const JsonValue *kind = root.member("kind");
    bool crossword = false;
    for (size_t k = 0; kind && kind->kind == JsonValue::Array && k < kind->items.size(); k++)
        crossword = crossword || (kind->items[k].kind == JsonValue::String && startsWith(kind->items[k].text, kindPrefix));
    if (!crossword) {
        *error = fieldError("ipuz-kind", "kind", "the puzzle is not of the crossword kind");
        return false;
    }
    const JsonValue *dimensions = root.member("dimensions");
    const JsonValue *w = dimensions ? dimensions->member("width") : nullptr;
    const JsonValue *h = dimensions ? dimensions->member("height") : nullptr;
    long width = 0, height = 0;
    if (!w || !h || !w->wholeNumber(1, puzzleMaxSide, &width) || !h->wholeNumber(1, puzzleMaxSide, &height)) {
        *error = fieldError("grid-size", "dimensions",
                            "\"dimensions\" needs a width and a height from 1 to " + std::to_string(puzzleMaxSide));
        return false;
    }
    const JsonValue *grid = nullptr, *solution = nullptr;
    if (!gridArray(root, "puzzle", (int)width, (int)height, &grid, error) ||
        !gridArray(root, "solution", (int)width, (int)height, &solution, error))
        return false;
    if (!grid) {
        *error = fieldError("bad-field", "puzzle", "no \"puzzle\" grid");
        return false;
    }
    std::string block = "#", empty = "0";
    if (const JsonValue *b = root.member("block"))
        block = valueText(*b);
    if (const JsonValue *e = root.member("empty"))
        empty = valueText(*e);

    Puzzle read;
    read.width = (int)width;
    read.height = (int)height;
    bool omitted = false;
    std::vector<std::string> givenNumbers;
    for (int row = 0; row < height; row++) {
        for (int column = 0; column < width; column++) {
            const JsonValue &cell = cellValue(grid->items[row].items[column], "cell");
            std::string given = valueText(cell);
            bool isBlock = given == block || cell.kind == JsonValue::Null;
            omitted = omitted || cell.kind == JsonValue::Null;
            givenNumbers.push_back(isBlock || given == empty ? "" : given);
            std::string content = isBlock ? puzzleBlock : "";
            if (solution && !isBlock) {
                const JsonValue &answer = cellValue(solution->items[row].items[column], "value");
                std::string letters = answer.kind == JsonValue::String ? answer.text : "";
                if (letters == block) {
                    content = puzzleBlock;
                } else if (!letters.empty() && !puzzleCellLetters(letters, &content)) {
                    *error = fieldError("bad-char", "solution",
                                        "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
                                            " of the solution holds '" + letters + "', not letters");
                    error->offset = (long)row * width + column;
                    return false;
                }
            }
            read.cells.push_back(content);
        }
    }
    if (omitted)
        warnings->push_back({"omitted-cells", "cells outside the grid (null) are read as blocks"});
    std::vector<int> numbers = puzzleNumbers(read);
    for (size_t k = 0; k < numbers.size(); k++) {
        if (!givenNumbers[k].empty() && givenNumbers[k] != std::to_string(numbers[k])) {
            warnings->push_back({"numbers-differ", "the file numbers its cells otherwise; the usual numbers are used"});
            break;
        }
    }

    if (!textField(root, "title", &read.title, error) || !textField(root, "author", &read.author, error) ||
        !textField(root, "copyright", &read.copyright, error) || !textField(root, "notes", &read.notes, error))
        return false;
    if (const JsonValue *clues = root.member("clues")) {
        if (clues->kind != JsonValue::Object) {
            *error = fieldError("bad-field", "clues", "\"clues\" must be an object");
            return false;
        }
        for (const auto &direction : clues->members) {
            bool across = startsWith(direction.first, "Across"), down = startsWith(direction.first, "Down");
            if ((!across && !down) || direction.second.kind != JsonValue::Array) {
                warnings->push_back({"clue-skipped", "the clues \"" + direction.first + "\" were skipped"});
                continue;
            }
            readClues(direction.second, down, &read, warnings);
        }
    }
    std::vector<int> clueEntries = puzzleClueEntries(read, puzzleEntries(read));
    size_t without = 0;
    for (size_t k = 0; k < clueEntries.size(); k++) {
        if (clueEntries[k] < 0 && without++ == 0) {
            const PuzzleClue &clue = read.clues[k];
            warnings->push_back({"clue-without-entry", "clue " + std::to_string(clue.number) +
                                                           (clue.down ? " down" : " across") +
                                                           " has no entry in the grid"});
        }
    }
    if (without > 1)
        warnings->back().detail += ", nor have " + std::to_string(without - 1) + " more clues";
    *puzzle = std::move(read);
    return true;
}

std::string puzzleWriteIpuz(const Puzzle &puzzle)
{
    std::vector<int> numbers = puzzleNumbers(puzzle);
    bool anyLetter = false;
    for (const std::string &cell : puzzle.cells)
        anyLetter = anyLetter || (!cell.empty() && cell != puzzleBlock);
    std::string out = "{\n";
    out += "\"version\": " + jsonQuoted(ipuzVersion) + ",\n";
    out += "\"kind\": [" + jsonQuoted(crosswordKind) + "],\n";
    out += "\"origin\": \"kroazer\",\n";
    const std::pair<const char *, const std::string *> fields[] = {
        {"title", &puzzle.title}, {"author", &puzzle.author}, {"copyright", &puzzle.copyright}, {"notes", &puzzle.notes}};
    for (const auto &field : fields)
        if (!field.second->empty())
            out += jsonQuoted(field.first) + ": " + jsonQuoted(*field.second) + ",\n";
    out += "\"dimensions\": {\"width\": " + std::to_string(puzzle.width) + ", \"height\": " +
           std::to_string(puzzle.height) + "},\n";
    out += "\"block\": \"#\",\n\"empty\": 0,\n";
    for (int grid = 0; grid < 2; grid++) {
        if (grid == 1 && !anyLetter)
            break;
        out += grid == 0 ? "\"puzzle\": [\n" : "\"solution\": [\n";
        for (int row = 0; row < puzzle.height; row++) {
            out += "  [";
            for (int column = 0; column < puzzle.width; column++) {
                size_t k = (size_t)row * puzzle.width + column;
                const std::string &cell = puzzle.cells[k];
                if (column)
                    out += ", ";
                if (cell == puzzleBlock)
                    out += "\"#\"";
                else if (grid == 0)
                    out += std::to_string(numbers[k]);
                else
                    out += cell.empty() ? "null" : jsonQuoted(cell);
            }
            out += row + 1 < puzzle.height ? "],\n" : "]\n";
        }
        out += "],\n";
    }
    out += "\"clues\": {";
    for (int down = 0; down < 2; down++) {
        out += down ? ",\n  \"Down\": [" : "\n  \"Across\": [";
        bool firstClue = true;
        for (const PuzzleClue &clue : puzzle.clues) {
            if (clue.down != (down != 0))
                continue;
            out += std::string(firstClue ? "\n" : ",\n") + "    [" + std::to_string(clue.number) + ", " +
                   jsonQuoted(clue.text) + "]";
            firstClue = false;
        }
        out += firstClue ? "]" : "\n  ]";
    }
    out += "\n}\n}\n";
    return out;
}

std::vector<PuzzleNote> puzzleIpuzLosses(const Puzzle &)
{
    return {};
}
