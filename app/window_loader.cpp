// SPDX-License-Identifier: GPL-3.0-or-later
// Loads libkroazer_window.so from the program's own folder, never from a
// search path, and runs the window.
#include "window_module.h"

#include "exit_status.h"

#include "winshim.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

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
        std::fputs(windowNoDisplayText, stderr);
        return exitTrouble;
    }
    char path[4096];
    if (winshimFileBesideExecutable(KROAZER_WINDOW_LIBRARY, path, sizeof path) != 0) {
        std::fputs("kroazer: cannot find the program's own folder\n", stderr);
        return exitCannotStart;
    }
    void *module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "kroazer: %s\n", dlerror());
        return exitCannotStart;
    }
    WindowMain windowMain = reinterpret_cast<WindowMain>(dlsym(module, KROAZER_WINDOW_ENTRY));
    if (!windowMain) {
        std::fprintf(stderr, "kroazer: %s\n", dlerror());
        return exitCannotStart;
    }
    // The library stays loaded until the process ends: Qt keeps exit
    // handlers and thread-local data in it.
    return windowMain(argc, argv, exitTrouble);
}
