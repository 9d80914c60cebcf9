// SPDX-License-Identifier: GPL-3.0-or-later
// Ends the window's event loop when the session asks the program to end.
#ifndef KROAZER_QUIT_ON_SIGNAL_H
#define KROAZER_QUIT_ON_SIGNAL_H

// Call once the application object exists. SIGTERM, SIGINT and SIGHUP then
// quit the event loop (and any box's loop within it), so the window closes
// as when the user closes it and the program exits with 0.
void quitOnTerminationSignals();

#endif
