/* The word search and its report: the limits and the texts it shows. */
#ifndef VEZED_SEARCH_H
#define VEZED_SEARCH_H

#include <stdint.h>

enum {
    searchMaxMatches = 200,
    searchMaxPatternLength = 125, /* "^", the pattern, "$" and NUL in 128 bytes */
    searchMaxWordLength = 62,     /* the word and its CR LF in 64 bytes */
    /* Every one of 200 words of 62 bytes, each behind a separator of at most
     * three bytes, and the terminator. */
    searchResultTextSize = searchMaxMatches * (searchMaxWordLength + 3) + 1,
};

/* Texts of the boxes, in Windows-1252. */
#define searchResultCaption "Rollad gerio\xF9 a glot mat..."
#define searchErrorCaption "Fazi..."
#define searchTooManyText "re a c\x92herio\xF9 (>200 ger) a glot mat !"
#define searchTooLongText "Re hir eo ar sil (>125 arouezenn) !"
#define searchBadPatternPrefix "Fazi er sil : "
#define searchNoMemoryText "N'eus ket a-walc'h a vemor evit ar c'hlask !"

#endif
