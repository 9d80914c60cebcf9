// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's lines about a search (terminal_messages.h).
#include "terminal_messages.h"

#include "pattern.h"
#include "result_layout.h"
#include "terminal_format.h"
#include "translation.h"

#include <cstdio>

namespace {

// What is wrong with a pattern that the engine refused, in the user's words
// rather than the engine's.
const char *engineErrorText(int32_t code)
{
    // A code without a case of its own gets the general text of the default, so the result is
    // never null.
    switch (code) {
    case patternErrorBadRange:
        return _("a range in [ ] runs backwards");
    case patternErrorUnmatchedBracket:
        return _("a [ is not closed");
    case patternErrorUnmatchedParen:
        return _("a ( or ) has no partner");
    case patternErrorNothingToRepeat:
        return _("*, + or ? follows nothing");
    case patternErrorNestedRepeat:
        return _("*, + or ? follows another");
    case patternErrorEmptyRepeat:
        return _("* or + repeats what may be empty");
    case patternErrorTrailingBackslash:
        return _("it ends with \\");
    case patternErrorTooManyGroups:
        return _("it holds too many ( )");
    case patternErrorJunkOnEnd:
        return _("its end cannot be read");
    case patternErrorTooBig:
        return _("it is too big to search");
    case patternErrorOutOfSpace:
        return _("there is not enough memory");
    default:
        return _("the pattern engine failed");
    }
}

} // namespace

std::string messageLine(const std::string &text)
{
    std::string line = "kroazer: " + text;
    // A typed pattern or a path may bring line ends with it; as spaces they cannot split the
    // message. The closing line end is added after this loop, so it stays.
    for (char &c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return line + "\n";
}

void tellLine(const std::string &line)
{
    // Standard output is flushed first: when both streams go to the same terminal, results still
    // held in its buffer would otherwise show after this line.
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

std::string refusedPatternLine(const SearchProblem &problem, const char *typed)
{
    // problem.patternError is read only when the code is neither of these two, which have their
    // whole text here.
    switch (problem.code) {
    case searchProblemTooLong:
        // The limit goes in twice: ngettext takes it to choose the plural form, then formatted
        // prints it for %d.
        return messageLine(formatted(ngettext("the pattern is too long: at most %d character",
                                              "the pattern is too long: at most %d characters",
                                              searchMaxPatternLength),
                                     searchMaxPatternLength));
    case searchProblemLetterByte:
        return messageLine(formatted(_("the pattern '%s' holds a control character"), typed));
    default:
        break;
    }
    return messageLine(formatted(_("the pattern '%s' is malformed: %s"), typed, engineErrorText(problem.patternError)));
}

std::string tooManyWordsLine(int32_t count, const char *typed)
{
    // A count of 1 takes the first text in the untranslated program; other languages may have more
    // plural forms. The arguments stay in the order count, pattern, which a translation's %d and
    // %s must match.
    return messageLine(formatted(ngettext("%d word fits '%s'; --all lists it", "%d words fit '%s'; --all lists them",
                                          static_cast<unsigned long>(count)),
                                 count, typed));
}

std::string noWordLine(const char *typed)
{
    return messageLine(formatted(_("no word fits '%s'"), typed));
}

std::string unreadListLine(const char *path)
{
    return messageLine(formatted(_("cannot read the word list %s: it is missing or damaged"), path));
}
