# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, for the toolchains mingw-i686.cmake and
# mingw-x86_64.cmake: VEZED.DLL, the terminal program kroazer-cli.exe and,
# from win32_window/, the window kroazer.exe, side by side in bin/. No Qt, no
# stand-in services (the system's own are used); the tests run on the
# build machine (scripts/test-windows), with a test tool from tests/windows.

# The compiler's run-times are linked into each module, so that only the
# system's DLLs are needed beside them.
add_link_options(-static)

add_subdirectory(winshim)
add_subdirectory(vezed)
add_subdirectory(breton)
add_subdirectory(puzzle)
add_subdirectory(fill)
add_subdirectory(app)
add_subdirectory(tests/windows)
if(EXISTS ${CMAKE_SOURCE_DIR}/win32_window/CMakeLists.txt)
  add_subdirectory(win32_window)
endif()
