// SPDX-License-Identifier: GPL-3.0-or-later
// The application's title and its own error box.
#ifndef KROAZER_WIN32_APPLICATION_H
#define KROAZER_WIN32_APPLICATION_H

// The name of the program, and the caption of the window's own error boxes.
extern const wchar_t applicationTitle[];

// The window's own error box: the application title as caption, an error
// icon and the message; no owner window.
void showErrorBox(const wchar_t *message);

// A box as the library shows its own: no owner window, one OK button.
void showMessageBox(const wchar_t *caption, const wchar_t *text, unsigned int flags);

#endif
