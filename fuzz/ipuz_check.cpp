// SPDX-License-Identifier: GPL-3.0-or-later
// The .ipuz reader over fuzzed files (fuzz_checks.h).
#include "fuzz_checks.h"
#include "puzzle_round_trip.h"

#include "puzzle_ipuz.h"

const char *fuzzCheckIpuz(const uint8_t *data, size_t size)
{
    std::string bytes(size ? (const char *)data : "", size);
    return checkReader(bytes, puzzleReadIpuz, puzzleWriteIpuz, puzzleIpuzLosses);
}
