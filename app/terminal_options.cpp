// The terminal mode's options and their parsing.
#include "terminal_options.h"

#include <cstring>
#include <string>

namespace {

struct TerminalOption {
    char shortName;        // 0 when the option has none
    const char *longName;  // without its "--"
    const char *help;
    bool alone;            // must be the only argument
    void (*set)(TerminalOptions *options);
};

const TerminalOption optionTable[] = {
    {'l', "list", "one matching word a line, for scripts and pipes", false,
     [](TerminalOptions *o) { o->list = true; }},
    {'a', "all", "every matching word, one a line, past 200 (implies --list)", false,
     [](TerminalOptions *o) { o->list = o->all = true; }},
    {0, "lizherenno\xC3\xB9", "ch and c'h one letter each, as in the Breton alphabet", false,
     [](TerminalOptions *o) { o->letters = true; }},
    {0, "lizherennou", "the same, typed without \xC3\xB9", false, [](TerminalOptions *o) { o->letters = true; }},
    {'h', "help", "show this help", true, [](TerminalOptions *o) { o->help = true; }},
    {'V', "version", "show the version", true, [](TerminalOptions *o) { o->version = true; }},
};

const char usageHead[] =
    "Usage: kroazer [OPTION]... PATTERN...\n"
    "       kroazer                 (opens the window)\n"
    "\n"
    "Finds the Breton words that fit each crossword PATTERN: a letter stands\n"
    "for itself, '.' for any letter, (a|b|d) for one of several, [b-f] for a\n"
    "range; *, + and ? repeat what stands before them. Up to 200 words are\n"
    "shown, ten to a line.\n"
    "\n"
    "The whole word must fit the pattern, with one exception: an alternative\n"
    "outside parentheses is anchored only at its two ends, so kin|zzz also\n"
    "finds every word that begins with \"kin\" and every word that ends with\n"
    "\"zzz\". (kin|zzz) is the whole-word form.\n"
    "\n"
    "The apostrophe may be typed ' or \xE2\x80\x99: c\xE2\x80\x99hoari finds c'hoari. With\n"
    "--lizherenno\xC3\xB9, ch and c'h count as one letter each, for grids that give\n"
    "each of them one cell: '.' stands for one letter, ch and c'h included, and\n"
    "ch or c'h in a pattern for that letter, so .oari finds c'hoari.\n"
    "\n"
    "With several patterns, each answer is headed by a line \"==> PATTERN <==\"\n"
    "and answers are parted by an empty line; with one pattern there is no\n"
    "header.\n"
    "\n"
    "Options:\n";

const char usageTail[] =
    "  --                 what follows is a pattern, even if it begins with '-'\n"
    "  -                  (as a PATTERN) the patterns of standard input, one a\n"
    "                     line, each answered as soon as it is read, headed by\n"
    "                     its pattern and followed by an empty line\n"
    "Short options combine: -la is -l -a.\n"
    "\n"
    "Exit status: 0 when every search gave its answer; 2 when a search found\n"
    "more than 200 words (without --all); 1 for a pattern that is malformed,\n"
    "too long or holds a character the word list cannot hold, for a word list\n"
    "that cannot be read, and for a wrong command line.\n";

const TerminalOption *findShort(char name)
{
    for (const TerminalOption &option : optionTable)
        if (option.shortName == name)
            return &option;
    return nullptr;
}

const TerminalOption *findLong(const char *name)
{
    for (const TerminalOption &option : optionTable)
        if (!std::strcmp(option.longName, name))
            return &option;
    return nullptr;
}

int refuse(const std::string &message)
{
    std::fprintf(stderr, "kroazer: %s (see kroazer --help)\n", message.c_str());
    return terminalRefused;
}

} // namespace

void printTerminalUsage(std::FILE *out)
{
    std::fputs(usageHead, out);
    for (const TerminalOption &option : optionTable) {
        std::string names = option.shortName ? std::string("-") + option.shortName + ", " : "    ";
        names += std::string("--") + option.longName;
        // Padded to the column by characters, not bytes: a name may hold ù.
        size_t width = 0;
        for (unsigned char c : names)
            width += (c & 0xC0) != 0x80;
        std::fprintf(out, "  %s%*s %s\n", names.c_str(), static_cast<int>(width < 18 ? 18 - width : 0), "",
                     option.help);
    }
    std::fputs(usageTail, out);
}

int parseTerminalOptions(int argc, char **argv, TerminalOptions *options)
{
    const TerminalOption *aloneOption = nullptr;
    int items = 0; // options, each letter of a group counted, and patterns
    bool optionsDone = false;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (optionsDone || arg[0] != '-' || arg[1] == '\0') {
            options->patterns.push_back(arg);
            items++;
        } else if (!std::strcmp(arg, "--")) {
            optionsDone = true;
            items++;
        } else if (arg[1] == '-') {
            const TerminalOption *option = findLong(arg + 2);
            if (!option)
                return refuse(std::string("unknown option '") + arg + "'");
            if (option->alone)
                aloneOption = option;
            option->set(options);
            items++;
        } else {
            for (const char *name = arg + 1; *name; name++) {
                const TerminalOption *option = findShort(*name);
                if (!option)
                    return refuse(std::string("unknown option '-") + *name + "' in '" + arg + "'");
                if (option->alone)
                    aloneOption = option;
                option->set(options);
                items++;
            }
        }
    }
    if (aloneOption && items != 1)
        return refuse(std::string("--") + aloneOption->longName + " takes no other option or pattern");
    if (!aloneOption && options->patterns.empty())
        return refuse("no pattern to search");
    return terminalOk;
}
