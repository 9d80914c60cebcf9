// SPDX-License-Identifier: GPL-3.0-or-later
// Crossword patterns that the search benchmarks share, in Windows-1252.
#ifndef KROAZER_BENCH_PATTERNS_H
#define KROAZER_BENCH_PATTERNS_H

// Pairs the label a benchmark prints with the pattern bytes it searches for; labels stay ASCII,
// writing n~ for \xF1 and u` for \xF9.
struct BenchPattern {
    const char *name;
    const char *pattern;
};

// The patterns stand without anchors. A hex escape also takes hex digits after it, so a letter a
// to f behind \xF1 needs a split literal.
static const BenchPattern benchPatterns[] = {
    {"example .e..e.e..", ".e..e.e.."},
    {"example ...e..(e|f)...n~", "...e..(e|f)...\xF1"},
    {"example (A|B)..[e-l]..a...u`", "(A|B)..[e-l]..a...\xF9"},
    {"entry ..e..e..e..", "..e..e..e.."},
    {"entry A....", "A...."},
    {"entry (A|B)....", "(A|B)...."},
    {"entry [f-o]...u`", "[f-o]...\xF9"},
    {"known k...z", "k...z"},
    {"known ..o..a.e", "..o..a.e"},
    {"ranges (b|p)[a-e]..(n|n~)", "(b|p)[a-e]..(n|\xF1)"},
    {"finds nothing qqqqq", "qqqqq"},
    {"too many .....", "....."},
    {"open ............", "............"},
};

#endif
