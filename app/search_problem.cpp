// SPDX-License-Identifier: GPL-3.0-or-later
#include "search_problem.h"

#include "search_words.h"
#include "terminal_messages.h"
#include "translation.h"

void tellSearchProblem(const WordList *list, const SearchProblem &problem, const char *typed)
{
    switch (problem.code) {
    case searchProblemNone:
    case searchProblemTooMany: // the caller tells how many fit, once it has counted them
        return;
    case searchProblemUnreadList:
        tellLine(unreadListLine(searchUnreadListPath(list)));
        return;
    case searchProblemNoMemory:
        tellLine(messageLine(_("there is not enough memory")));
        return;
    default:
        tellLine(refusedPatternLine(problem, typed));
    }
}
