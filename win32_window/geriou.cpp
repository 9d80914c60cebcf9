// SPDX-License-Identifier: GPL-3.0-or-later
#include "geriou.h"

#include "application.h"
#include "pattern_text.h"
#include "result_layout.h"
#include "unheld_character.h"
#include "vezed.h"

#include <stdio.h>
#include <stdlib.h>
#include <string>

// Builds the program's window from the form data and turns its show, hide and click events into
// library calls. FormShow starts the library and allocates the pattern block, Button1Click
// converts the box's text into that block and starts a search with it, and FormHide frees the
// block and ends the library's use. libraryOpen_ keeps this order: without a preceding FormShow
// there is neither a search nor a call to vezedExit.
TForm1 *Form1 = nullptr;

namespace {

const wchar_t outOfMemory[] = L"Out of memory";

std::wstring wideFrom(UINT codePage, const char *text)
{
    // Passing -1 makes the length count the closing NUL, which the last resize drops; 0 means
    // failure and gives an empty string.
    int length = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

std::wstring unheldMessage(uint32_t codePoint)
{
    wchar_t units[3] = {static_cast<wchar_t>(codePoint), 0, 0};
    if (codePoint >= 0x10000) {
        // A code point above 0xFFFF needs two units: 0x1F600 less 0x10000 is 0xF600, which gives
        // 0xD83D and 0xDE00.
        units[0] = static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    }
    char character[8] = "";
    WideCharToMultiByte(CP_UTF8, 0, units, -1, character, sizeof character, nullptr, nullptr);
    char message[256];
    snprintf(message, sizeof message, unheldCharacterFormat, character, static_cast<unsigned>(codePoint));
    return wideFrom(CP_UTF8, message);
}

// The casts hold because create hands this table to createFrom on a TForm1, and fire passes that
// same object back.
const NamedHandler handlers[] = {
    {"FormShow", [](TForm &form) { static_cast<TForm1 &>(form).FormShow(); }},
    {"FormHide", [](TForm &form) { static_cast<TForm1 &>(form).FormHide(); }},
    {"Button1Click", [](TForm &form) { static_cast<TForm1 &>(form).Button1Click(); }},
};

} // namespace

bool TForm1::create(std::wstring *error)
{
    if (!createFrom(formDescription, handlers, sizeof handlers / sizeof handlers[0], error))
        return false;
    struct Member {
        const char *name;
        HWND *address;
    };
    const Member members[] = {
        {"Button1", &Button1}, {"Label1", &Label1},   {"Label2", &Label2}, {"Label3", &Label3},
        {"Label4", &Label4},   {"Label5", &Label5},   {"Label6", &Label6}, {"Label7", &Label7},
        {"Label8", &Label8},   {"Label9", &Label9},   {"Label10", &Label10}, {"Image1", &Image1},
        {"Label11", &Label11}, {"ComboBox1", &ComboBox1},
    };
    // Runs after createFrom, since control finds only controls already made. A missing name fails
    // here, so after success none of these handles is null.
    for (const Member &member : members) {
        *member.address = control(member.name);
        if (!*member.address) {
            std::string name = member.name;
            *error = L"The form has no " + std::wstring(name.begin(), name.end()) + L".";
            return false;
        }
    }
    return true;
}

// The hiding has to happen here and not be left to ~TForm: by then the TForm1 part is gone, and
// FormHide uses its members.
TForm1::~TForm1()
{
    // Destroying a visible window hides it first, which runs FormHide.
    if (Handle && IsWindowVisible(Handle))
        hide();
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormShow()
{
    vezedInit();
    libraryOpen_ = true;
    PatternBuffer = static_cast<char *>(malloc(patternBlockSize));
    if (!PatternBuffer)
        showErrorBox(outOfMemory);
}

void TForm1::FormHide()
{
    free(PatternBuffer);
    PatternBuffer = nullptr;
    if (libraryOpen_) {
        libraryOpen_ = false;
        vezedExit();
    }
}

void TForm1::Button1Click()
{
    if (!libraryOpen_)
        return;
    // Without its block the window tries again for one; no search can be
    // made without it.
    if (!PatternBuffer)
        PatternBuffer = static_cast<char *>(malloc(patternBlockSize));
    if (!PatternBuffer) {
        showErrorBox(outOfMemory);
        return;
    }
    const int length = GetWindowTextLengthW(ComboBox1);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    // Cut to the units copied, which drops the room kept for the NUL.
    text.resize(static_cast<size_t>(GetWindowTextW(ComboBox1, &text[0], length + 1)));
    uint32_t unheld = 0;
    if (!copyPatternText(text.c_str(), text.size(), PatternBuffer, &unheld)) {
        // Told as the library tells a pattern it cannot search.
        showMessageBox(wideFrom(1252, searchErrorCaption).c_str(), unheldMessage(unheld).c_str(), MB_ICONERROR);
        return;
    }
    vezedGeriou(PatternBuffer);
}
