// The window lives in a library of its own beside the program, so that the
// terminal mode never loads the window toolkit.
#ifndef KROAZER_WINDOW_MODULE_H
#define KROAZER_WINDOW_MODULE_H

#define KROAZER_WINDOW_LIBRARY "libkroazer_window.so"
#define KROAZER_WINDOW_ENTRY "kroazerWindowMain"

// Said when the window cannot be shown for want of a display, with the
// status the program then ends with.
#define windowTerminalHint "to search in the terminal, give a pattern: kroazer PATTERN (see kroazer --help)"
#define windowNoDisplayText "kroazer: no display to open the window on; " windowTerminalHint "\n"
enum { windowNoDisplayStatus = 1 };

// The window library's entry: runs the window until it is closed.
typedef int (*WindowMain)(int argc, char **argv);

// Loads the window library from the program's folder and runs the window.
// Without a display, says so and returns windowNoDisplayStatus. When the
// library or one it needs is missing, says which on standard error and
// returns 127, as the system's loader does for a program that cannot start.
int runWindowModule(int argc, char **argv);

#endif
