// SPDX-License-Identifier: GPL-3.0-or-later
// The form's picture: JPEG data kept as a resource of the program, decoded
// by the system's picture service when the window is made.
#ifndef KROAZER_WIN32_PICTURE_H
#define KROAZER_WIN32_PICTURE_H

#include <windows.h>

// A bitmap of the JPEG picture in resource `id` (RCDATA), owned by the
// caller; null when it cannot be read or decoded.
HBITMAP loadPicture(HINSTANCE instance, int id);

#endif
