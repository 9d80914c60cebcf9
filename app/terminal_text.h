// SPDX-License-Identifier: GPL-3.0-or-later
// The word list's text as the terminal shows it.
#ifndef KROAZER_TERMINAL_TEXT_H
#define KROAZER_TERMINAL_TEXT_H

#include <string>

// Windows-1252 text as UTF-8, ch and c'h spelled out, CR LF line ends as
// the terminal's LF.
std::string terminalText(const char *text);

#endif
