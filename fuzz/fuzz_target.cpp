// SPDX-License-Identifier: GPL-3.0-or-later
// One libFuzzer target: runs the check named by FUZZ_CHECK on every input
// and stops at the first property that breaks.
#include "fuzz_checks.h"

#include <stdio.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *broken = FUZZ_CHECK(data, size);
    if (broken) {
        fprintf(stderr, "\nproperty broken: %s\n", broken);
        abort();
    }
    return 0;
}
