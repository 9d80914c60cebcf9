// SPDX-License-Identifier: GPL-3.0-or-later
#include "combo_completion.h"

#include <string>

namespace {

// Completes a combo box's edit field from its list while the user types. completeFromList keeps
// the field's own window procedure in a window property under this name and puts completingEdit in
// its place. completingEdit offers printable characters to completeTyped, passes on whatever that
// does not take, and undoes the replacement when the field is destroyed.
const wchar_t previousProcedure[] = L"kroazer.completion";

std::wstring textOf(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    // The reported length may exceed the real one, so the count actually copied decides the size.
    text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

std::wstring upper(std::wstring text)
{
    if (!text.empty())
        CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// Completes the edit field for one typed character; true when it did.
bool completeTyped(HWND edit, wchar_t typed)
{
    HWND comboBox = GetParent(edit);
    const std::wstring text = textOf(edit);
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // With "word" shown and "rd" selected, typing r gives the prefix "wor".
    const std::wstring prefix = (start != end ? text.substr(0, start) : text) + typed;
    const std::wstring prefixUpper = upper(prefix);
    const LRESULT count = SendMessageW(comboBox, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; i++) {
        const LRESULT length = SendMessageW(comboBox, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // A shorter entry cannot begin with the prefix; this also skips CB_ERR, which is -1,
        // before it becomes a size.
        if (length < static_cast<LRESULT>(prefix.size()))
            continue;
        // One unit more for the NUL that CB_GETLBTEXT writes.
        std::wstring entry(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(comboBox, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&entry[0]));
        entry.resize(static_cast<size_t>(length));
        if (upper(entry.substr(0, prefix.size())) != prefixUpper)
            continue;
        // As typed, then the rest of the first such entry, selected.
        SetWindowTextW(edit, (prefix + entry.substr(prefix.size())).c_str());
        SendMessageW(edit, EM_SETSEL, prefix.size(), entry.size());
        return true;
    }
    return false;
}

LRESULT CALLBACK completingEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(edit, previousProcedure));
    // A printable character; control characters (Ctrl+letter, Backspace,
    // Enter) and halves of a pair are typed in the ordinary way.
    if (message == WM_CHAR && wParam >= 0x20 && wParam != 0x7F && (wParam < 0xD800 || wParam > 0xDFFF) &&
        !(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) && completeTyped(edit, static_cast<wchar_t>(wParam)))
        return 0;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        // The property must go before the window does; previous was read above, so the last
        // message still reaches it.
        RemovePropW(edit, previousProcedure);
    }
    return CallWindowProcW(previous, edit, message, wParam, lParam);
}

} // namespace

void completeFromList(HWND comboBox)
{
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(comboBox, &info) || !info.hwndItem)
        return;
    HWND edit = info.hwndItem;
    // Stored before the procedure changes, because completingEdit needs it from its first message
    // on. Call this once per box: a second call would store completingEdit as its own predecessor.
    SetPropW(edit, previousProcedure, reinterpret_cast<HANDLE>(GetWindowLongPtrW(edit, GWLP_WNDPROC)));
    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(completingEdit));
}
