// SPDX-License-Identifier: GPL-3.0-or-later
// A small JSON reader and the quoting that writing needs: enough for the
// puzzle files, with limits on depth so that no input can exhaust the stack.
#ifndef KROAZER_JSON_H
#define KROAZER_JSON_H

#include <string>
#include <utility>
#include <vector>

struct JsonValue {
    enum Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;                                      // a string, in UTF-8
    std::vector<JsonValue> items;                          // an array
    std::vector<std::pair<std::string, JsonValue>> members; // an object, in file order

    // The member of that name (the last one when it comes twice), or null.
    const JsonValue *member(const char *name) const;
    // A whole number in [low, high], in *out; false otherwise.
    bool wholeNumber(long low, long high, long *out) const;
};

struct JsonError {
    int line = 0;     // from 1
    long offset = 0;  // byte offset, from 0
    std::string detail;
};

enum { jsonMaxDepth = 64 };

// Parses a whole JSON text (UTF-8; surrounding white space allowed). true on
// success; false with *error filled in.
bool jsonParse(const std::string &text, JsonValue *out, JsonError *error);

// The UTF-8 text as a JSON string, quotes included.
std::string jsonQuoted(const std::string &utf8);

#endif
