// SPDX-License-Identifier: GPL-3.0-or-later
// A message box presenter for tests: it keeps every box the library shows,
// in order, and answers OK.
#ifndef KROAZER_TESTS_BOX_RECORDER_H
#define KROAZER_TESTS_BOX_RECORDER_H

#include "winshim.h"

#include <string>
#include <vector>

struct Box {
    std::string text, caption;
    UINT flags;
};

inline std::vector<Box> boxes;

inline int recordBox(HWND, const char *text, const char *caption, UINT flags)
{
    boxes.push_back({text, caption, flags});
    return IDOK;
}

#endif
