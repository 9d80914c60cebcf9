// SPDX-License-Identifier: GPL-3.0-or-later
// Loads libkroazer_window.so from the program's own folder, never from a
// search path, and runs the window.
#include "window_module.h"

#include "exit_status.h"
#include "terminal_messages.h"
#include "translation.h"

#include "winshim.h"

#ifndef KROAZER_WITHOUT_WINDOW
#include <dlfcn.h>
#endif

#include <cstdio>
#include <cstdlib>

#ifdef KROAZER_WITHOUT_WINDOW
int runWindowModule(int, char **)
{
    tellLine(messageLine(std::string(_("this kroazer was built without its window")) + "; " + _(windowTerminalHint)));
    return exitTrouble;
}
#else
namespace {

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

} // namespace

int runWindowModule(int argc, char **argv)
{
    // Without a display the window toolkit would abort; a platform named
    // in QT_QPA_PLATFORM (offscreen, for one) needs none.
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
        tellLine(messageLine(std::string(_("no display to open the window on")) + "; " + _(windowTerminalHint)));
        return exitTrouble;
    }
    char path[4096];
    if (winshimFileBesideExecutable(KROAZER_WINDOW_LIBRARY, path, sizeof path) != 0) {
        tellLine(messageLine(_("cannot find the program's own folder")));
        return exitCannotStart;
    }
    void *module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        tellLine(messageLine(dlerror()));
        return exitCannotStart;
    }
    WindowMain windowMain = reinterpret_cast<WindowMain>(dlsym(module, KROAZER_WINDOW_ENTRY));
    if (!windowMain) {
        tellLine(messageLine(dlerror()));
        return exitCannotStart;
    }
    // The library stays loaded until the process ends: Qt keeps exit
    // handlers and thread-local data in it.
    return windowMain(argc, argv, exitTrouble);
}
#endif
