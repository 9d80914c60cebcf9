// SPDX-License-Identifier: GPL-3.0-or-later
// The application object's settings: its title, its icon, the faces that
// stand in for the fonts the form names, and who shows the library's boxes.
#ifndef KROAZER_APPLICATION_H
#define KROAZER_APPLICATION_H

// The name of the program as the desktop shows it, and the caption of the
// window's own error boxes.
extern const char applicationTitle[];

// Call once the QApplication exists. A termination signal then closes the
// window as the user would.
void prepareApplication();

// The faces that stand in for the Windows fonts that the form names.
void installFontStandIns();

#endif
