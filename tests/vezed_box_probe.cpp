// SPDX-License-Identifier: GPL-3.0-or-later
/* vezed_box_probe: the Linux library's answers to its three entry points,
 * printed as tests/windows/vezed_dll_probe.c prints those of VEZED.DLL under
 * Wine (all its lines after "names: ..."), so that scripts/test-windows can
 * compare the two libraries box for box: each box's text in UTF-8 with LF
 * line ends, then "box: CAPTION", and the 32-bit results. Patterns come on
 * standard input, Windows-1252, one a line. Run it from the folder of the
 * library and vezed.dat. A test tool, not shipped. */
#include "codepage.h"
#include "vezed.h"
#include "winshim.h"

#include <cstdio>
#include <cstring>

namespace {

int printBox(HWND, const char *text, const char *caption, UINT)
{
    std::printf("%s\nbox: %s\n", utf8LinesOf(text).c_str(), utf8LinesOf(caption).c_str());
    std::fflush(stdout);
    return IDOK;
}

} // namespace

int main()
{
    winshimSetMessageBoxPresenter(printBox);
    std::printf("vezedInit %ld\n", (long)vezedInit());
    char line[1024];
    while (std::fgets(line, sizeof line, stdin)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        long result = (long)vezedGeriou(line);
        std::printf("vezedGeriou %ld\n", result);
        std::fflush(stdout);
    }
    std::printf("vezedExit %ld\n", (long)vezedExit());
    return 0;
}
