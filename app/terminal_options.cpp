// SPDX-License-Identifier: GPL-3.0-or-later
// The program's options and their parsing.
#include "terminal_options.h"

#include "exit_status.h"
#include "result_layout.h"
#include "terminal_format.h"
#include "terminal_messages.h"
#include "translation.h"

#include <cstdarg>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Where an option may go.
enum OptionUse {
    useSearch, // searches only
    useFill,   // --fill only
    useBoth,   // searches and --fill
    useAlone,  // nothing else on the command line
};

// One row of the option table, which serves both the parser and the help. longName is set in every
// row, since the lookup compares it without a null check. A row with a valueName needs a text in
// needs too, because the messages for a lacking or wrong value print it.
struct TerminalOption {
    char shortName;        // 0 when the option has none
    const char *longName;  // without its "--"
    const char *valueName; // as the help shows the value ("N"); null when it takes none
    const char *needs;     // what the value must be, for the message that it is wrong
    OptionUse use;
    const char *help;      // may run over several lines
    // Stores the option, with its value; false when the value is wrong.
    bool (*set)(TerminalOptions *options, const char *value);
};

// A number in [low, high], the whole text of value.
bool readNumber(const char *value, double low, double high, double *number)
{
    // strtod leaves end at the first byte it could not read, so "5x" is refused by *end and "" by
    // the test of *value. errno is cleared beforehand because strtod sets it on overflow but never
    // resets it. The range test is written as a negation so that "nan", for which both comparisons
    // are false, is refused too.
    char *end = nullptr;
    errno = 0;
    double parsed = std::strtod(value, &end);
    if (!*value || *end || errno || !(parsed >= low && parsed <= high))
        return false;
    *number = parsed;
    return true;
}

// --words: where the user's default words file is read from. (Every help
// is a printf format: % is written %%.)
#ifdef _WIN32
const char wordsHelp[] = N_("your own words, one a line, each maybe followed by a tab\nand a score from 0 to 9 (7 when none; 0 bans the word);\nalso read from %%APPDATA%%\\kroazer\\words.txt when there\nis one");
#else
const char wordsHelp[] = N_("your own words, one a line, each maybe followed by a tab\nand a score from 0 to 9 (7 when none; 0 bans the word);\nalso read from $XDG_CONFIG_HOME/kroazer/words.txt\n(~/.config/kroazer/words.txt) when there is one");
#endif

// The help lists the options in the order of these rows. N_ only marks a text for translation; _
// looks it up when it is printed. The functions of options without a value return true, so only an
// option with a value can fail.
const TerminalOption optionTable[] = {
    {'l', "list", nullptr, nullptr, useSearch, N_("one matching word a line, for scripts and pipes"),
     [](TerminalOptions *o, const char *) { return o->list = true; }},
    {'a', "all", nullptr, nullptr, useSearch, N_("every matching word, past %d, one a line (implies -l)"),
     [](TerminalOptions *o, const char *) { return o->list = o->all = true; }},
    {'q', "quiet", nullptr, nullptr, useSearch, N_("no line on standard error when no word fits"),
     [](TerminalOptions *o, const char *) { return o->quiet = true; }},
    {'i', "ignore-case", nullptr, nullptr, useBoth, N_("capitals and small letters alike (\xC3\x91 and \xC3\xB1 too)"),
     [](TerminalOptions *o, const char *) { return o->ignoreCase = true; }},
    {0, "min-score", "N", N_("a whole number from 0 to 9"), useBoth,
     N_("only the words whose score is N or more: 1 abbreviations,\nRoman numerals, words without a vowel; 2 names; 3 words\nonly the spelling dictionary knows; 4 and up the common\nwords, attested in Breton text (they still fill a 15x15);\n5 running text; 6 two sources; 7 dictionary headwords;\n8 and 9 the words written most often"),
     [](TerminalOptions *o, const char *value) {
         // Whole numbers only: 7.5 becomes 7 as an int, differs and is refused, while "7.0"
         // passes. The range is tested first, so the cast never meets a number that an int cannot
         // hold.
         double number = 0;
         if (!readNumber(value, 0, 9, &number) || number != static_cast<int>(number))
             return false;
         // The search and the fill each have their own minimum, and this option goes with both, so
         // the two are set together.
         o->minScore = o->fill.minScore = static_cast<int>(number);
         return true;
     }},
    {0, "by-score", nullptr, nullptr, useSearch, N_("the best words first (the same score: in list order)"),
     [](TerminalOptions *o, const char *) { return o->byScore = true; }},
    {0, "gloss", nullptr, nullptr, useBoth, N_("the French gloss after each word that has one, after a\ntab (implies --list)"),
     [](TerminalOptions *o, const char *) {
         // The fill has its own gloss setting; for a search, glosses also turn on the list form.
         o->fill.gloss = 1;
         return o->gloss = o->list = true;
     }},
    {0, "meaning", N_("TEXT"), N_("a text"), useSearch,
     N_("only the words whose French gloss holds TEXT as whole\nwords, capitals and accents aside: --meaning chat ....\nfinds kazh"),
     [](TerminalOptions *o, const char *value) { return (o->meaning = value) != nullptr; }},
    {0, "words", N_("FILE"), N_("a file of words"), useBoth, wordsHelp,
     [](TerminalOptions *o, const char *value) {
         // Given several times, the option adds each file to wordFiles, while fill.wordsFile holds
         // the one given last.
         o->wordFiles.push_back(value);
         o->fill.wordsFile = value;
         return true;
     }},
    {0, "lizherenno\xC3\xB9", nullptr, nullptr, useBoth, N_("ch and c'h one letter each, as in the Breton alphabet"),
     [](TerminalOptions *o, const char *) {
         // This row and the next are two spellings of one option and must store the same things.
         o->fill.joinedLetters = 1;
         return o->letters = true;
     }},
    {0, "lizherennou", nullptr, nullptr, useBoth, N_("the same, typed without \xC3\xB9"),
     [](TerminalOptions *o, const char *) {
         o->fill.joinedLetters = 1;
         return o->letters = true;
     }},
    {0, "no-cache", nullptr, nullptr, useBoth, N_("read the word list from its archive; use no cache,\nmake none"),
     [](TerminalOptions *o, const char *) { return o->noCache = true; }},
    {'h', "help", nullptr, nullptr, useAlone, N_("show this help"),
     [](TerminalOptions *o, const char *) { return o->help = true; }},
    {'V', "version", nullptr, nullptr, useAlone, N_("show the version"),
     [](TerminalOptions *o, const char *) { return o->version = true; }},
    {0, "fill", N_("FILE"), N_("a grid file, or '-' for standard input"), useFill,
     N_("fill the crossword grid in FILE ('-': standard input)"),
     [](TerminalOptions *o, const char *value) { return (o->fillGrid = value) != nullptr; }},
    {0, "seed", "N", N_("a whole number"), useFill,
     N_("which fill to give among the possible ones (default 1);\nthe same seed gives the same fill"),
     [](TerminalOptions *o, const char *value) {
         // The bound 1e15 lies below 2^53, so every whole number up to it is exact as a double and
         // the comparison after the cast is reliable. "1e3" is read as 1000; "1.5" is refused.
         double number = 0;
         if (!readNumber(value, 0, 1e15, &number) || number != static_cast<double>(static_cast<uint64_t>(number)))
             return false;
         o->fill.search.seed = static_cast<uint64_t>(number);
         return true;
     }},
    {0, "seconds", "N", N_("a number of seconds"), useFill, N_("give up after N seconds (default 60; 0: never)"),
     [](TerminalOptions *o, const char *value) { return readNumber(value, 0, 1e9, &o->fill.search.seconds); }},
    {0, "jobs", "N", N_("a number of jobs from 1 to 64"), useFill,
     N_("search on N threads (default: the cores, at most 8);\nthe same seed and jobs give the same fill"),
     [](TerminalOptions *o, const char *value) {
         // As for the seed, the range test comes before the cast and a fraction such as 2.5 is
         // refused.
         double number = 0;
         if (!readNumber(value, 1, 64, &number) || number != static_cast<double>(static_cast<int>(number)))
             return false;
         o->fill.search.jobs = static_cast<int>(number);
         return true;
     }},
    {0, "first", nullptr, nullptr, useFill, N_("stop at the first fill instead of looking for better words"),
     [](TerminalOptions *o, const char *) { return (o->fill.search.first = 1) != 0; }},
    {0, "format", N_("FORMAT"), N_("text, ipuz or puz"), useFill,
     N_("write the fill as text (the default: the grid, then its\nwords), as an .ipuz file or as a .puz file (binary:\nto a file, not to a terminal); with --gloss, each\nword's French gloss follows it, or is its draft clue"),
     [](TerminalOptions *o, const char *value) {
         // These names are not translated: they are what is typed, compared byte for byte, so
         // "PUZ" is refused.
         const std::pair<const char *, FillFormat> formats[] = {
             {"text", fillFormatText}, {"ipuz", fillFormatIpuz}, {"puz", fillFormatPuz}};
         // The comma makes the result true whatever the stored format's own value is; returning
         // the assignment itself would report failure for a value of 0.
         for (const auto &format : formats)
             if (!std::strcmp(value, format.first))
                 return (o->fill.format = format.second), true;
         // No name matched; takeOption then says which formats there are, from the row's needs
         // text.
         return false;
     }},
};

// A printf format, whose one %d is the limit of words shown. A translation must keep that %d and
// write any other percent sign as %%.
const char usageHead[] = N_(
    "Usage: kroazer [OPTION]... PATTERN...\n"
    "       kroazer --fill FILE [OPTION]...\n"
    "       kroazer                 (opens the window)\n"
    "\n"
    "Finds the Breton words that fit each crossword PATTERN: a letter stands\n"
    "for itself, '.' for any letter, (a|b|d) for one of several, [b-f] for a\n"
    "range; *, + and ? repeat what stands before them. Up to %d words are\n"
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
    "header. Capitals and small letters differ, unless -i is given.\n");

// Written with fputs, not as a format, so the percent signs of %LOCALAPPDATA% stand single here.
const char usageSearchTail[] = N_(
    "  --                    what follows is a pattern, even if it begins with '-'\n"
    "  -                     (as a PATTERN) the patterns of standard input, one\n"
    "                        a line, each answered as soon as it is read, headed\n"
    "                        by its pattern and followed by an empty line\n"
    "Short options combine: -la is -l -a.\n"
    "\n"
    "The word list, once unpacked, is kept in $XDG_CACHE_HOME/kroazer/ (by\n"
    "default ~/.cache/kroazer/; on Windows in %LOCALAPPDATA%\\kroazer\\) so that\n"
    "later starts are quick. It may be deleted at any time; the next start\n"
    "makes it again.\n");

// Also written with fputs: a percent sign added here would not be doubled.
const char usageFill[] = N_(
    "The grid is text, one row a line, all rows of the same length: '#' a block,\n"
    "'.' an open cell, a letter a fixed cell. Blank lines and lines beginning\n"
    "with ';' are skipped. Every run of two or more cells across or down gets a\n"
    "word of the list that fits its fixed letters, and no word comes twice.\n"
    "Grid words are the words of the list made only of letters (no hyphen or\n"
    "apostrophe), with a vowel, not written all in capitals (no abbreviations,\n"
    "acronyms or Roman numerals); case does not count and the fill is written\n"
    "in capitals. With --lizherenno\xC3\xB9, ch and c'h fill one cell each, as one\n"
    "letter: words of the list written with c'h count (c'hoari fills 5 cells),\n"
    "and the grid may hold CH and C'H as fixed cells. It prints the filled grid,\n"
    "a blank line, then the words: number, across or down, word.\n");

// The exit statuses, filled in from exit_status.h.
const char usageStatus[] = N_(
    "Exit status: %d when a word fits (more than %d included), %d when no word\n"
    "fits, %d for trouble: a pattern that is malformed, too long or holds a\n"
    "character the word list cannot hold, a word list that cannot be read, a\n"
    "wrong command line. With several patterns, %d when any was trouble, else\n"
    "%d when a word fitted any of them, else %d. With --fill: %d when filled, %d for\n"
    "a grid that is malformed or cannot be read, %d when no fill exists or none\n"
    "was found in time (Ctrl+C also stops, showing the best partial fill).\n");

const int helpColumn = 24; // where the options' help begins
const size_t lineWidth = 79; // the help's lines fit a terminal of 80 columns
// 79 - 24 leaves 55 characters for each line of an option's help.
const size_t helpWidth = lineWidth - helpColumn;

// Rows without a short name hold 0, which is never looked up: the parser's loop over a group stops
// at the closing zero byte.
const TerminalOption *findShort(char name)
{
    for (const TerminalOption &option : optionTable)
        if (option.shortName == name)
            return &option;
    return nullptr;
}

// The whole name must match; a shortened one such as --lis is unknown.
const TerminalOption *findLong(const std::string &name)
{
    for (const TerminalOption &option : optionTable)
        if (name == option.longName)
            return &option;
    return nullptr;
}

// Says what is wrong with the command line, in one line; returns exitTrouble.
__attribute__((format(printf, 1, 2))) int refuse(const char *format, ...)
{
    // vsnprintf cuts a longer message to 511 bytes and still ends it with a zero byte, so a very
    // long argument cannot overrun the buffer.
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    // The finished message goes in as an argument, not as a format, so a percent sign in what was
    // typed is printed as it is.
    tellLine(messageLine(formatted(_("%s (see kroazer --help)"), message)));
    return exitTrouble;
}

// Prints one of the help's two lists of options: those that go only with --fill, or all the
// others.
void printOptions(std::FILE *out, bool fill)
{
    for (const TerminalOption &option : optionTable) {
        // Options good for both uses fall in the search's list; printTerminalUsage names them
        // again in a sentence under the fill's list.
        if ((option.use == useFill) != fill)
            continue;
        // The four spaces are as wide as "-l, ", so the long names line up whether or not there is
        // a short one.
        std::string names = option.shortName ? std::string("-") + option.shortName + ", " : "    ";
        names += std::string("--") + option.longName;
        if (option.valueName)
            names += std::string(" ") + _(option.valueName);
        // The 2 is the indent printed below. "-l, --list" has 10 characters, so width is 12 and
        // its help gets 12 spaces before it.
        size_t width = 2 + characterCount(names);
        std::fprintf(out, "  %s", names.c_str());
        // The help laid out anew in the room right of its column, so that
        // every language's lines fit the terminal; a name too long for the
        // column has its help on the next line. A help may name the
        // search's limit of words as %d.
        bool first = true;
        // The text is translated and formatted before it is wrapped, so that the widths counted
        // are those of the printed words, with %d and %% already replaced.
        for (const std::string &line : wrappedLines(formatted(_(option.help), searchMaxMatches), helpWidth)) {
            // At least one space must part name and help: a width of 23 still fits, 24 sends the
            // help to the next line. Later lines of the help start a new line in any case.
            if (!first || width + 1 > helpColumn) {
                std::fputc('\n', out);
                width = 0;
            }
            // Width is at most 23 here, or 0 after a new line, so this unsigned subtraction cannot
            // wrap round. The empty string padded to that size gives the spaces.
            std::fprintf(out, "%*s%s", static_cast<int>(helpColumn - width), "", line.c_str());
            first = false;
        }
        std::fputc('\n', out);
    }
}

// An option met on the command line, as it was written.
struct GivenOption {
    // Points into optionTable, which lasts as long as the program.
    const TerminalOption *option;
    // The name with its dashes but without its value, for use in messages.
    std::string written;
};

// Stores one option, taking its value from `inlineValue` (after "=", or the
// rest of a group of short options) or else from the next argument.
int takeOption(const TerminalOption *option, const std::string &written, const char *inlineValue, int argc,
               char **argv, int *i, TerminalOptions *options)
{
    const char *value = nullptr;
    if (option->valueName) {
        // A value after "=" wins, even an empty one. Otherwise the next argument is taken whatever
        // it looks like, even with a leading '-', and the caller's index moves on so that it is
        // not parsed again as an option or pattern.
        value = inlineValue ? inlineValue : *i + 1 < argc ? argv[++*i] : nullptr;
        if (!value)
            return refuse(_("%s needs %s"), written.c_str(), _(option->needs));
    } else if (inlineValue) {
        // Reached by a long option such as --list=x; for a short option without a value the caller
        // passes null.
        return refuse(_("%s takes no value"), written.c_str());
    }
    // Only options with a value can fail here, so needs and value are both set when the message
    // prints them.
    if (!option->set(options, value))
        return refuse(_("%s needs %s, not '%s'"), written.c_str(), _(option->needs), value);
    // Stands for "go on": the parser stops at any status that is not 0, so exitFound has to be 0
    // and exitTrouble must not be.
    return exitFound;
}

// What may go together: --help and --version alone, --fill's options only
// with it, the search's options and patterns only without it.
int checkTogether(const std::vector<GivenOption> &given, int arguments, const TerminalOptions *options)
{
    // arguments counts every letter, pattern and "--", so "--help" gives 1 and passes, while "-hV"
    // gives 2 and is refused. This loop runs over all the options first, so its message comes
    // before those about --fill.
    for (const GivenOption &g : given)
        if (g.option->use == useAlone && arguments != 1)
            return refuse(_("%s takes no other option or pattern"), g.written.c_str());
    // options->fillGrid is the sign that --fill was given. Options for both uses pass either way,
    // and the first misplaced option is the one named.
    for (const GivenOption &g : given) {
        if (options->fillGrid && g.option->use == useSearch)
            return refuse(_("'%s' cannot go with --fill"), g.written.c_str());
        if (!options->fillGrid && g.option->use == useFill)
            return refuse(_("%s goes only with --fill FILE"), g.written.c_str());
    }
    if (options->fillGrid && !options->patterns.empty())
        return refuse(_("'%s' cannot go with --fill"), options->patterns.front());
    // Help and version need no pattern. A command line of "--" alone ends here too.
    if (!options->fillGrid && !options->help && !options->version && options->patterns.empty())
        return refuse("%s", _("no pattern to search"));
    return exitFound;
}

} // namespace

// The texts and the two option lists alternate: the search's part first, then the fill's, then the
// exit statuses.
void printTerminalUsage(std::FILE *out)
{
    std::fprintf(out, _(usageHead), searchMaxMatches);
    std::fprintf(out, "\n%s\n", _("Options:"));
    printOptions(out, false);
    std::fputs(_(usageSearchTail), out);
    std::fprintf(out, "\n%s\n", _("Filling a grid:"));
    printOptions(out, true);
    // The names are gathered from the table, so an option marked useBoth there appears in this
    // sentence without a change here.
    std::string both;
    for (const TerminalOption &option : optionTable)
        if (option.use == useBoth)
            both += std::string(both.empty() ? "" : ", ") + "--" + option.longName;
    for (const std::string &line : wrappedLines(formatted(_("The search's options %s go with --fill too."), both.c_str()),
                                                 lineWidth))
        std::fprintf(out, "%s\n", line.c_str());
    std::fputc('\n', out);
    std::fputs(_(usageFill), out);
    std::fputc('\n', out);
    // The ten values follow the order of the ten %d in usageStatus; a change to one needs the same
    // change in the other, and in the translations.
    std::fprintf(out, _(usageStatus), exitFound, searchMaxMatches, exitNoneFound, exitTrouble, exitTrouble, exitFound, exitNoneFound,
                 exitFound, exitTrouble, exitNoFill);
}

// Goes through the arguments once, storing each option as it is met, and returns at the first
// trouble, with the earlier options already stored. Rules on what goes together wait until the
// end. Patterns are kept as pointers into argv, not copied, so argv must outlive the options.
int parseTerminalOptions(int argc, char **argv, TerminalOptions *options)
{
    std::vector<GivenOption> given;
    int arguments = 0; // options, each letter of a group counted, and patterns
    bool optionsDone = false;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        // A lone "-" counts as a pattern, and so does an empty argument. After "--" everything
        // does, even a second "--", because optionsDone is tested first.
        if (optionsDone || arg[0] != '-' || arg[1] == '\0') {
            options->patterns.push_back(arg);
            arguments++;
        } else if (!std::strcmp(arg, "--")) {
            optionsDone = true;
            arguments++;
        } else if (arg[1] == '-') {
            // Only the first '=' parts name and value: --words=a=b gives the name "words" and the
            // value "a=b".
            const char *equals = std::strchr(arg, '=');
            std::string name = equals ? std::string(arg + 2, equals) : std::string(arg + 2);
            const TerminalOption *option = findLong(name);
            if (!option)
                return refuse(_("unknown option '%s'"), arg);
            std::string written = "--" + name;
            if (int status = takeOption(option, written, equals ? equals + 1 : nullptr, argc, argv, &i, options))
                return status;
            given.push_back({option, written});
            arguments++;
        } else {
            // Each letter is an option of its own: "-la" stores -l, then -a. If a later letter is
            // unknown, the ones before it are already stored.
            for (const char *name = arg + 1; *name; name++) {
                const TerminalOption *option = findShort(*name);
                if (!option)
                    return refuse(_("unknown option '-%c' in '%s'"), *name, arg);
                std::string written = std::string("-") + *name;
                // A value takes the rest of the group, if there is any.
                const char *rest = option->valueName && name[1] ? name + 1 : nullptr;
                if (int status = takeOption(option, written, rest, argc, argv, &i, options))
                    return status;
                given.push_back({option, written});
                arguments++;
                // The value has used up the rest of the group or the next argument, so no letters
                // are left to read as options.
                if (option->valueName)
                    break;
            }
        }
    }
    // Checked only now because order is free: in "--seed 3 --fill grid" the seed comes before the
    // option that allows it.
    return checkTogether(given, arguments, options);
}
