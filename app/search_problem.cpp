// SPDX-License-Identifier: GPL-3.0-or-later
#include "search_problem.h"

#include "result_layout.h"
#include "search_words.h"
#include "terminal_text.h"
#include "translation.h"

#include <cstdio>
#include <string>

namespace {

// The library's Breton texts, as the window's boxes show them.
std::string problemText(const SearchProblem &problem)
{
    switch (problem.code) {
    case searchProblemTooLong:
        return searchTooLongText;
    case searchProblemMalformed:
        return std::string(searchBadPatternPrefix) + patternErrorMessage(problem.patternError);
    case searchProblemUnreadList:
        return std::string(searchUnreadListPrefix) + searchUnreadListPath();
    case searchProblemNoMemory:
        return searchNoMemoryText;
    case searchProblemTooMany:
        return searchTooManyText;
    default:
        return "";
    }
}

} // namespace

void tellSearchProblem(const SearchProblem &problem, const char *typed)
{
    std::fflush(stdout);
    if (problem.code == searchProblemNone)
        return;
    if (problem.code == searchProblemLetterByte) {
        std::fprintf(stderr, _("kroazer: the pattern '%s' holds a control character\n"), typed);
        return;
    }
    if (problem.code == searchProblemMalformed)
        std::fprintf(stderr, "regexp(3): %s\n", patternErrorMessage(problem.patternError));
    std::string message = terminalText(problemText(problem).c_str());
    for (char &c : message)
        if (c == '\n')
            c = ' ';
    std::fprintf(stderr, "kroazer: %s\n", message.c_str());
    std::fflush(stderr);
}
