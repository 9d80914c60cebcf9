// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the system's own MessageBoxA, for the presenter that shows the
// library's boxes when the program has installed none.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

extern "C" int winshimSystemMessageBox(HWND owner, const char *text, const char *caption, UINT flags)
{
    return MessageBoxA(owner, text, caption, flags);
}
