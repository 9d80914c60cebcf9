// SPDX-License-Identifier: GPL-3.0-or-later
/* How a search's answer is laid out and worded: the one place that the
 * library's boxes and the terminal mode take these facts from. Texts are
 * Windows-1252. */
#ifndef VEZED_RESULT_LAYOUT_H
#define VEZED_RESULT_LAYOUT_H

/* More matches than this show the too-many box instead of a list. */
#define SEARCH_MAX_MATCHES 200
/* A longer pattern is refused. */
#define SEARCH_MAX_PATTERN_LENGTH 125
/* A number of these as text, for the texts that name them. */
#define SEARCH_NUMBER_TEXT(number) SEARCH_DIGITS(number)
#define SEARCH_DIGITS(number) #number

enum {
    searchMaxMatches = SEARCH_MAX_MATCHES,
    searchMaxPatternLength = SEARCH_MAX_PATTERN_LENGTH,
    searchWordsPerLine = 10,
};

/* A separator stands in front of every word, the first one included, so
 * that every match is appended the same way; the first line of a list
 * therefore holds one word less than the others. In front of a match whose
 * number is a multiple of searchWordsPerLine it is the line break. */
#define searchWordSeparator " - "
#define searchLineBreak "\r\n"

/* The separator in front of match number `number`, counted from 1. */
inline const char *searchSeparatorBefore(int number)
{
    return number % searchWordsPerLine == 0 ? searchLineBreak : searchWordSeparator;
}

/* Captions of the boxes. */
#define searchResultCaption "Rollad gerio\xF9 a glot mat..."
#define searchErrorCaption "Fazi..."

/* Texts of the error boxes. A pattern that does not compile is told as
 * searchBadPatternPrefix followed by the engine's own message; the list
 * that could not be read as searchUnreadListPrefix and its path. */
#define searchTooManyText "re a c\x92herio\xF9 (>" SEARCH_NUMBER_TEXT(SEARCH_MAX_MATCHES) " ger) a glot mat !"
#define searchTooLongText "Re hir eo ar sil (>" SEARCH_NUMBER_TEXT(SEARCH_MAX_PATTERN_LENGTH) " arouezenn) !"
#define searchBadPatternPrefix "Fazi er sil : "
#define searchNoMemoryText "N'eus ket a-walc'h a vemor evit ar c'hlask !"
#define searchUnreadListPrefix "N'eus ket bet gallet lenn roll ar gerio\xF9 : "

#endif
