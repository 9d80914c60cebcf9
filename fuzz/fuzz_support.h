// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz checks share: a private folder for the files they write, a
// word list archive made in memory, captured message boxes, and the search
// worked out the plain way over a separate split of the text into lines.
#ifndef KROAZER_FUZZ_SUPPORT_H
#define KROAZER_FUZZ_SUPPORT_H

#include <stdint.h>

#include <string>
#include <vector>

// The path of name in a folder made once per process and removed at exit.
std::string fuzzFilePath(const char *name);
// Writes bytes to path; false when it cannot.
bool fuzzWriteFile(const std::string &path, const uint8_t *data, size_t size);

// A vezed.dat holding text as its one entry, stored without compression,
// with the folder's CRC.
std::vector<uint8_t> fuzzStoredArchive(const std::string &text);

// Loads the store from the file vezed.dat in the fuzz folder, as the
// library does beside its program: without the word list's cache, or with
// it in the fuzz folder's cache/kroazer/.
void fuzzLoadStore(bool withCache = false);

// Null when the store holds text with the line table it must have: each
// line runs up to and including its line feed, bytes after the last line
// feed make one more; else what is wrong.
const char *fuzzCheckLineTable(const std::string &text);

struct FuzzBox {
    std::string text;
    std::string caption;
    unsigned flags = 0;
};

// Boxes shown since the last fuzzCaptureBoxes().
void fuzzCaptureBoxes(void);
const std::vector<FuzzBox> &fuzzCapturedBoxes(void);

// What one vezedGeriou must show and return for pattern over text, or,
// when the list could not be read, over no text at all.
struct FuzzSearch {
    int32_t result = 0;
    FuzzBox box;
};
FuzzSearch fuzzExpectedSearch(const std::string &pattern, const std::string &text, bool listRead);

// Runs vezedGeriou on the loaded store and compares it with the expectation;
// null when they agree, else what differs (kept in a static buffer).
const char *fuzzCompareSearch(const std::string &pattern, const std::string &text, bool listRead);

#endif
