// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start of its translated messages (see breton/translation.h).
#ifndef KROAZER_START_TRANSLATION_H
#define KROAZER_START_TRANSLATION_H

// Takes the language of the messages from the environment (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG) and finds the catalogue beside the program
// (locale/, in the build) or where the installation puts it
// (../../share/locale from the program's folder). Only the messages
// follow the locale: letters, numbers and the patterns stay as in C.
void startTranslation(void);

#endif
