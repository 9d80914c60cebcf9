// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern box's completion from its list, as characters are typed: the
// box takes its text before the selection (the whole text when nothing is
// selected) followed by the new character; if a list entry begins with that,
// compared without regard to case, it shows it as typed followed by the rest
// of the first such entry in list order, and selects that rest, so that the
// next character typed replaces it; otherwise the character is typed in the
// ordinary way.
#ifndef KROAZER_WIN32_COMBO_COMPLETION_H
#define KROAZER_WIN32_COMBO_COMPLETION_H

#include <windows.h>

// Makes the edit field of a drop-down combo box complete from its list.
void completeFromList(HWND comboBox);

#endif
