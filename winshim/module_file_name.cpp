// SPDX-License-Identifier: GPL-3.0-or-later
// GetModuleFileNameA for the running executable, read from /proc/self/exe.
#include "winshim.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
// Null while no override is set; otherwise an owned copy of the name.
std::string *overrideName;
}

extern "C" void winshimOverrideModuleFileName(const char *path)
{
    delete overrideName;
    overrideName = path ? new std::string(path) : nullptr;
}

extern "C" DWORD GetModuleFileNameA(HMODULE module, char *buffer, DWORD size)
{
    // Refusing size 0 here keeps size - 1 below from wrapping round.
    if (module || !buffer || size == 0)
        return 0;
    std::string path;
    if (overrideName) {
        path = *overrideName;
    } else {
        // The link's target can be longer than PATH_MAX; grow until it fits.
        std::string target(PATH_MAX, '\0');
        for (;;) {
            ssize_t length = readlink("/proc/self/exe", &target[0], target.size());
            if (length < 0)
                return 0;
            // readlink neither terminates the target nor tells that it was cut, so a result that
            // fills the buffer counts as cut and is read again into one twice as large.
            if (static_cast<size_t>(length) < target.size()) {
                target.resize(static_cast<size_t>(length));
                break;
            }
            target.resize(target.size() * 2);
        }
        path = target;
    }
    // The terminator needs a byte too: a path of 10 bytes with size 10 is copied as 9 bytes and
    // returns 10, while size 11 holds it whole.
    if (path.size() >= size) {
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}
