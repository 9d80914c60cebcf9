// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include <windows.h>

// Message boxes without an owner window; the error box is the plain box with the title and error
// icon.
const wchar_t applicationTitle[] = L"Vorovuzozo dorede-zevod";

void showMessageBox(const wchar_t *caption, const wchar_t *text, unsigned int flags)
{
    MessageBoxW(nullptr, text, caption, MB_OK | flags);
}

void showErrorBox(const wchar_t *message)
{
    showMessageBox(applicationTitle, message, MB_ICONERROR);
}
