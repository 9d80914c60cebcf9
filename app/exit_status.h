// SPDX-License-Identifier: GPL-3.0-or-later
// The program's exit statuses, the one place they are named. The terminal
// mode keeps grep's conventions: 0 when a word fits, 1 when none does, 2 for
// trouble; a fill that was not made has a status of its own.
#ifndef KROAZER_EXIT_STATUS_H
#define KROAZER_EXIT_STATUS_H

enum ExitStatus {
    // A word fits (more than 200 included); a grid was filled; the help or
    // the version was shown; the window was closed.
    exitFound = 0,
    // No word fits the pattern.
    exitNoneFound = 1,
    // A pattern that is malformed, too long or holds a character the word
    // list cannot hold; a word list or grid that cannot be read; a malformed
    // grid; a wrong command line; no display for the window.
    exitTrouble = 2,
    // --fill: no fill exists, or none was found in time or before Ctrl+C.
    exitNoFill = 3,
    // The window library, or one it needs, is missing: the status the
    // system's loader gives a program that cannot start.
    exitCannotStart = 127,
};

#endif
