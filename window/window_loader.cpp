// Loads libkroazer_window.so from the program's own folder, never from a
// search path, and runs the window.
#include "window_module.h"

#include "winsvc.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

int runWindowModule(int argc, char **argv)
{
    char program[4096];
    DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    if (length == 0 || length >= sizeof program) {
        std::fputs("kroazer: cannot find the program's own folder\n", stderr);
        return 127;
    }
    std::string path(program, length);
    path = path.substr(0, path.rfind('/') + 1) + KROAZER_WINDOW_LIBRARY;
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "kroazer: %s\n", dlerror());
        return 127;
    }
    WindowMain windowMain = reinterpret_cast<WindowMain>(dlsym(module, KROAZER_WINDOW_ENTRY));
    if (!windowMain) {
        std::fprintf(stderr, "kroazer: %s\n", dlerror());
        return 127;
    }
    // The library stays loaded until the process ends: Qt keeps exit
    // handlers and thread-local data in it.
    return windowMain(argc, argv);
}
