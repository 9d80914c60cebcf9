// SPDX-License-Identifier: GPL-3.0-or-later
// A top-level window made from a form description (form_description.h), as
// the program's forms are meant to behave: OnShow and OnHide when it becomes
// visible or stops being visible (not when it is minimised or restored), a
// default button that Enter presses wherever the focus is, the first control
// in tab order focused when nothing is, a frame chosen by BorderStyle and
// BorderIcons, its place given by Left and Top as the outer corner of the
// frame, and, for the application's main form, closing it ends the
// application's message loop. Handlers are bound to events by the names that
// the description gives.
#ifndef KROAZER_WIN32_TFORM_H
#define KROAZER_WIN32_TFORM_H

#include "form_description.h"

#include <windows.h>

#include <string>
#include <vector>

class TForm;

using FormHandler = void (*)(TForm &form);

struct NamedHandler {
    const char *name;
    FormHandler handler;
};

class TForm
{
public:
    HWND Handle = nullptr;

    TForm() = default;
    TForm(const TForm &) = delete;
    TForm &operator=(const TForm &) = delete;
    // Destroying a visible window hides it first, which runs OnHide.
    virtual ~TForm();

    // Makes the window and its controls from the description, hidden, and
    // binds the description's handlers by name. False, with *error saying
    // why, when a handler or an event is unknown or a window cannot be made.
    bool createFrom(const FormDescription &form, const NamedHandler *handlers, size_t handlerCount,
                    std::wstring *error);

    // The control of that name, or null.
    HWND control(const char *name) const;

    // Shows the window as the program was asked to (SW_... command).
    void show(int command);
    void hide();

    // The message loop of the application: runs until the main form is
    // closed; returns the exit code.
    static int runMessageLoop();

    // For the message loop: Tab, Enter and Alt shortcuts of the main form.
    static bool isFormMessage(MSG *message);

private:
    struct Control {
        const FormControl *description;
        HWND handle;
    };
    struct Binding {
        HWND sender; // null: the form itself
        const char *event;
        FormHandler handler;
    };

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool createControl(const FormControl &control, int id, std::wstring *error);
    HFONT font(const FormFont &font);
    void fire(HWND sender, const char *event);
    void becameVisible();
    void becameHidden();
    int scaled(int pixels) const;

    const FormDescription *form_ = nullptr;
    std::vector<Control> controls_;
    std::vector<Binding> bindings_;
    struct MadeFont {
        std::wstring family;
        int pointSize;
        bool bold;
        HFONT handle;
    };
    std::vector<MadeFont> fonts_;
    HBITMAP picture_ = nullptr;
    int dpi_ = 96;
    int defaultButton_ = 0; // the id of the default button, or 0
    HWND savedFocus_ = nullptr;
    bool shown_ = false;       // OnShow ran and OnHide has not yet
    bool showPending_ = false; // made visible minimised: shown when restored
};

#endif
