// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers shared by the terminal mode's lines.
#ifndef KROAZER_TERMINAL_FORMAT_H
#define KROAZER_TERMINAL_FORMAT_H

#include "formatted.h"

#include <cstddef>
#include <string>

// Characters, not bytes, of a UTF-8 text: the width that it takes on a
// terminal (a name may hold ù).
size_t characterCount(const std::string &text);

#endif
