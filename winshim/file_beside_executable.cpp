// SPDX-License-Identifier: GPL-3.0-or-later
// The path of a file in the running executable's folder.
#include "winshim.h"

#include <cstring>

namespace {
#ifdef _WIN32
const char folderSeparator = '\\';
#else
const char folderSeparator = '/';
#endif
}

extern "C" int winshimFileBesideExecutable(const char *name, char *path, size_t size)
{
    if (!name || !path || size == 0 || size > UINT32_MAX)
        return 1;
    path[0] = '\0';
    DWORD length = GetModuleFileNameA(nullptr, path, static_cast<DWORD>(size));
    // A name that filled the buffer was cut: its folder is unknown.
    if (length >= size) {
        path[0] = '\0';
        return 1;
    }
    path[length] = '\0';
    const char *separator = std::strrchr(path, folderSeparator);
    size_t folderLength = separator ? static_cast<size_t>(separator - path) : length;
    size_t nameLength = std::strlen(name);
    if (folderLength + 1 + nameLength + 1 > size) {
        path[0] = '\0';
        return 1;
    }
    path[folderLength] = folderSeparator;
    std::memcpy(path + folderLength + 1, name, nameLength + 1);
    return 0;
}
