// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer: with arguments, the terminal mode; without, the window.
#include "start_translation.h"
#include "terminal.h"
#include "window_module.h"

int main(int argc, char **argv)
{
    // The lines that say why the window cannot open are translated too.
    startTranslation();
    if (argc > 1)
        return terminalMain(argc, argv);
    return runWindowModule(argc, argv);
}
