// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer.exe: the window program. The system binds it to VEZED.DLL by
// ordinal when it loads it; the window calls the library when it is shown,
// for each search, and when it is hidden.
#include "application.h"
#include "geriou.h"

#include <objbase.h>
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand)
{
    // The picture service that decodes the form's JPEG picture is a COM one.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    int result = 1;
    {
        TForm1 form;
        std::wstring error;
        if (form.create(&error)) {
            Form1 = &form;
            // Showing it runs FormShow before it is drawn; closing it ends
            // the loop, and destroying it then hides it, which runs FormHide.
            form.show(showCommand);
            result = TForm::runMessageLoop();
        } else {
            showErrorBox(error.c_str());
        }
    }
    if (com)
        CoUninitialize();
    return result;
}
