// SPDX-License-Identifier: GPL-3.0-or-later
/* The box that the window shows, as the library shows a pattern it cannot
 * search, when the pattern box holds a character that Windows-1252 cannot
 * hold: caption searchErrorCaption, error icon, and this text (UTF-8; a
 * printf format taking the character in UTF-8 and its code point). */
#ifndef KROAZER_UNHELD_CHARACTER_H
#define KROAZER_UNHELD_CHARACTER_H

#define unheldCharacterFormat "N'eo ket degemeret an arouezenn \xC2\xAB %s \xC2\xBB (U+%04X) er sil."

#endif
