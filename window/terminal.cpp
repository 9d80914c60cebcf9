// Terminal mode: kroazer PATTERN... searches without opening a window. The
// library shows its boxes through the console presenter, in UTF-8.
#include "terminal.h"

#include "vezed.h"
#include "winsvc.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The exit statuses and the limit of 200 words stated here are the ones terminalMain works out at
// its end; change them together.
const char usage[] =
    "Usage: kroazer [--list] PATTERN...\n"
    "       kroazer                 (opens the window)\n"
    "\n"
    "Finds the Breton words that fit each crossword PATTERN: a letter stands\n"
    "for itself, '.' for any letter, (a|b|d) for one of several, [b-f] for a\n"
    "range. Up to 200 words are shown, ten to a line.\n"
    "\n"
    "  -l, --list     one matching word per line, for scripts and pipes\n"
    "  -h, --help     show this help\n"
    "  -V, --version  show the version\n"
    "  --             what follows is a pattern, even if it begins with '-'\n"
    "\n"
    "Exit status: 0 when every search showed its list, 2 when a search found\n"
    "more than 200 words, 1 for a pattern that is malformed or too long.\n";

const char versionText[] = "kroazer 1.0\n";

// The library's box for a pattern that does not compile follows the
// engine's own line on standard error, which has no line end.
const char badPatternPrefix[] = "Fazi er sil : ";

int terminalPresenter(HWND owner, const char *text, const char *caption, UINT flags)
{
    // sizeof counts the terminator, so less 1 it compares just the prefix's 14 characters. The
    // line end must go out before the box, or the box would run on from the engine's line.
    if ((flags & MB_ICONMASK) == MB_ICONERROR && std::strncmp(text, badPatternPrefix, sizeof badPatternPrefix - 1) == 0)
        std::fputc('\n', stderr);
    return winsvcConsolePresenter(owner, text, caption, flags);
}

// --list: the words of a result box, one per line. A result text puts " - "
// or CR LF in front of every word.
int listPresenter(HWND owner, const char *text, const char *caption, UINT flags)
{
    // Only information boxes are taken apart into words; errors and other boxes keep their full
    // text.
    if ((flags & MB_ICONMASK) != MB_ICONINFORMATION)
        return terminalPresenter(owner, text, caption, flags);
    std::string words;
    const char *p = text;
    while (*p) {
        // Each round skips at most one separator, then takes bytes up to the next one: "\r\nabc -
        // def" gives "abc\ndef\n". The round moves on by a separator or by at least one byte of a
        // word, so the loop ends. A hyphen without a space on both sides stays in its word.
        size_t separator = std::strncmp(p, " - ", 3) == 0 ? 3 : std::strncmp(p, "\r\n", 2) == 0 ? 2 : 0;
        p += separator;
        size_t length = 0;
        while (p[length] && std::strncmp(p + length, " - ", 3) != 0 && std::strncmp(p + length, "\r\n", 2) != 0)
            length++;
        words.append(p, length);
        words += '\n';
        p += length;
    }
    // The first call only measures; the 1 added is room for the terminator.
    size_t size = winsvcCp1252ToUtf8(words.c_str(), nullptr, 0) + 1;
    std::vector<char> shown(size);
    winsvcCp1252ToUtf8(words.c_str(), shown.data(), size);
    std::fputs(shown.data(), stdout);
    std::fflush(stdout);
    return IDOK;
}

} // namespace

int terminalMain(int argc, char **argv)
{
    bool list = false;
    std::vector<const char *> patterns;
    bool optionsDone = false;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        // A lone "-" and an empty argument count as patterns, as does everything after "--".
        if (optionsDone || arg[0] != '-' || arg[1] == '\0') {
            patterns.push_back(arg);
        } else if (!std::strcmp(arg, "--")) {
            optionsDone = true;
        } else if (!std::strcmp(arg, "-l") || !std::strcmp(arg, "--list")) {
            // The presenter is chosen after all arguments are read, so --list may also follow the
            // patterns.
            list = true;
        } else if (!std::strcmp(arg, "-h") || !std::strcmp(arg, "--help")) {
            std::fputs(usage, stdout);
            return 0;
        } else if (!std::strcmp(arg, "-V") || !std::strcmp(arg, "--version")) {
            std::fputs(versionText, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "kroazer: unknown option '%s' (see kroazer --help)\n", arg);
            return 1;
        }
    }
    if (patterns.empty()) {
        std::fputs(usage, stderr);
        return 1;
    }

    // Installed before vezedInit, so that a box shown from there on already goes through it.
    winsvcSetMessageBoxPresenter(list ? listPresenter : terminalPresenter);
    vezedInit();
    bool refused = false, tooMany = false;
    for (const char *pattern : patterns) {
        size_t bad = 0;
        size_t length = winsvcUtf8ToCp1252(pattern, nullptr, 0, &bad);
        // The measuring call doubles as the check: a size of -1 means a character with no
        // Windows-1252 form. Its offset counts from 0, so an offset of 0 is reported as byte 1.
        // The remaining patterns are still searched.
        if (length == static_cast<size_t>(-1)) {
            std::fprintf(stderr,
                         "kroazer: the pattern '%s' holds a character that the word list cannot hold "
                         "(at byte %zu); use letters of the Breton alphabet\n",
                         pattern, bad + 1);
            refused = true;
            continue;
        }
        std::vector<char> converted(length + 1);
        winsvcUtf8ToCp1252(pattern, converted.data(), converted.size(), nullptr);
        // A negative result is a refusal; 200 is still a full success, while 201 sets tooMany.
        int32_t result = vezedGeriou(converted.data());
        if (result < 0)
            refused = true;
        else if (result > 200)
            tooMany = true;
    }
    vezedExit();
    winsvcSetMessageBoxPresenter(nullptr);
    // A refusal outranks a long list: results of -1 and 250 in one run give 1.
    return refused ? 1 : tooMany ? 2 : 0;
}
