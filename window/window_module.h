// The window lives in a library of its own beside the program, so that the
// terminal mode never loads the window toolkit.
#ifndef KROAZER_WINDOW_MODULE_H
#define KROAZER_WINDOW_MODULE_H

#define KROAZER_WINDOW_LIBRARY "libkroazer_window.so"
#define KROAZER_WINDOW_ENTRY "kroazerWindowMain"

// The window library's entry: runs the window until it is closed.
typedef int (*WindowMain)(int argc, char **argv);

// Loads the window library from the program's folder and runs the window.
// When the library or one it needs is missing, says which on standard error
// and returns 127, as the system's loader does for a program that cannot
// start.
int runWindowModule(int argc, char **argv);

#endif
