// The terminal mode's command line: every option in one table, its parsing
// and the help text made from the table. An option is added with a field
// below (or state of its own), a row in the table of terminal_options.cpp,
// and the code in terminal.cpp that acts on it.
#ifndef KROAZER_TERMINAL_OPTIONS_H
#define KROAZER_TERMINAL_OPTIONS_H

#include <cstdio>
#include <vector>

// Exit statuses of the terminal mode.
enum TerminalStatus {
    terminalOk = 0,
    // A pattern that is malformed, too long or not writable in the word
    // list's letters; a word list that cannot be read; a wrong command line.
    terminalRefused = 1,
    // A search found more than 200 words (without --all).
    terminalTooMany = 2,
};

struct TerminalOptions {
    bool list = false;    // one word a line
    bool all = false;     // every matching word, past 200
    bool letters = false; // ch and c'h one letter each
    bool help = false;    // the help text, and nothing else
    bool version = false; // the version, and nothing else
    std::vector<const char *> patterns; // as given, in UTF-8
};

// Reads the arguments into options. Short options combine (-la is -l -a);
// "--" ends the options; "-" alone is a pattern. --help and --version stand
// alone. Returns terminalOk, or says what is wrong on standard error (one
// line, "kroazer: ...") and returns terminalRefused.
int parseTerminalOptions(int argc, char **argv, TerminalOptions *options);

// The help text, with one line for each option of the table.
void printTerminalUsage(std::FILE *out);

#endif
