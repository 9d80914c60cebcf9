// SPDX-License-Identifier: GPL-3.0-or-later
// MessageBoxA hands the box to a presenter that the host program installs;
// the default one prints it, on Windows the system shows it.
#include "winshim.h"

#include "codepage.h"

#include <cstdio>
#include <string>

namespace {
#ifdef _WIN32
const MessageBoxPresenter defaultPresenter = winshimSystemMessageBox;
#else
const MessageBoxPresenter defaultPresenter = winshimConsolePresenter;
#endif
MessageBoxPresenter presenter = defaultPresenter;

std::string toTerminalText(const char *text)
{
    return text ? utf8LinesOf(text) : std::string();
}
} // namespace

extern "C" MessageBoxPresenter winshimSetMessageBoxPresenter(MessageBoxPresenter newPresenter)
{
    MessageBoxPresenter previous = presenter;
    presenter = newPresenter ? newPresenter : defaultPresenter;
    return previous;
}

extern "C" int winshimConsolePresenter(HWND, const char *text, const char *caption, UINT flags)
{
    FILE *out = (flags & MB_ICONMASK) == MB_ICONERROR ? stderr : stdout;
    std::string shownCaption = toTerminalText(caption);
    std::string shownText = toTerminalText(text);
    std::fprintf(out, "%s\n%s\n", shownCaption.c_str(), shownText.c_str());
    std::fflush(out);
    return IDOK;
}

// On Windows this is winshimMessageBoxA (see winshim.h).
extern "C" int MessageBoxA(HWND owner, const char *text, const char *caption, UINT flags)
{
    return presenter(owner, text, caption, flags);
}
