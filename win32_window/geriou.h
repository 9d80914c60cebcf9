// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window. Its layout, texts and settings are the form
// geriou.ui, turned into data when the program is built; its controls are
// found there by name, and the form binds the three handlers below, by
// name, to the window's OnShow and OnHide and to Button1's click. The
// handlers make the three calls into the VEZED library.
#ifndef KROAZER_WIN32_GERIOU_H
#define KROAZER_WIN32_GERIOU_H

#include "tform.h"

class TForm1 : public TForm
{
public:
    HWND Button1 = nullptr;
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Label3 = nullptr;
    HWND Label4 = nullptr;
    HWND Label5 = nullptr;
    HWND Label6 = nullptr;
    HWND Label7 = nullptr;
    HWND Label8 = nullptr;
    HWND Label9 = nullptr;
    HWND Label10 = nullptr;
    HWND Image1 = nullptr;
    HWND Label11 = nullptr;
    HWND ComboBox1 = nullptr;
    // The pattern handed to the library: a block of patternBlockSize bytes,
    // held from FormShow to FormHide.
    char *PatternBuffer = nullptr;

    // Makes the window from the built-in form: still hidden, the library
    // not called yet. False, with *error saying why, when the form lacks a
    // control or binds a handler this window does not have.
    bool create(std::wstring *error);

    ~TForm1() override;

    void FormShow();
    void FormHide();
    void Button1Click();

private:
    bool libraryOpen_ = false;
};

// The program's one window, its main window.
extern TForm1 *Form1;

#endif
