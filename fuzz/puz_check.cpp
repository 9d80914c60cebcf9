// SPDX-License-Identifier: GPL-3.0-or-later
// The .puz reader over fuzzed files (fuzz_checks.h).
#include "fuzz_checks.h"
#include "puzzle_round_trip.h"

#include "puzzle_puz.h"

const char *fuzzCheckPuz(const uint8_t *data, size_t size)
{
    std::string bytes(size ? (const char *)data : "", size);
    return checkReader(bytes, puzzleReadPuz, puzzleWritePuz, puzzlePuzLosses);
}
