// SPDX-License-Identifier: GPL-3.0-or-later
// The window's form as data: what form_layout.py makes from the form
// description geriou.ui when the program is built. Positions and sizes are
// pixels at 96 pixels per inch; fonts are a family and a point size.
#ifndef KROAZER_FORM_DESCRIPTION_H
#define KROAZER_FORM_DESCRIPTION_H

#include <stddef.h>

enum FormControlKind { controlLabel, controlPicture, controlButton, controlComboBox };

struct FormFont {
    const wchar_t *family; // null: the form's font
    int pointSize;
    bool bold;
};

struct FormControl {
    const char *name;
    FormControlKind kind;
    int left, top, width, height;
    FormFont font;
    const wchar_t *text; // a label's or button's caption, a combo box's first text
    bool isDefault;      // the button that Enter presses
    int tabOrder;        // 1 for the first tab stop, 0 for none
    const wchar_t *const *items; // a combo box's list
    size_t itemCount;
    int itemHeight;
    int picture; // the resource that holds a picture's JPEG data
};

// One handler bound by name to an event of a control or of the form.
struct FormBinding {
    const char *sender;
    const char *event;
    const char *handler;
};

struct FormDescription {
    const char *className;
    const char *name;
    const wchar_t *caption;
    int left, top;                  // the outer corner of the window
    int clientWidth, clientHeight;
    bool fixedFrame;                // BorderStyle bsSingle
    int borderIcons;                // formIcon... flags
    FormFont font;
    const FormControl *controls;
    size_t controlCount;
    const FormBinding *bindings;
    size_t bindingCount;
};

enum { formIconSystemMenu = 1, formIconMinimize = 2, formIconMaximize = 4 };

extern const FormDescription formDescription;

#endif
