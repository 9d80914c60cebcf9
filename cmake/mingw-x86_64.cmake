# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers, in their
# posix threading variant: the plain names pick the win32 variant, whose
# GCC 12 library has no std::thread or std::mutex.
#   cmake -S . -B build-windows/win64 --toolchain cmake/mingw-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KROAZER_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KROAZER_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KROAZER_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KROAZER_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KROAZER_MINGW_TRIPLET})
# Programs are the build machine's; libraries and headers the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
