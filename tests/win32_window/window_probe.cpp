// SPDX-License-Identifier: GPL-3.0-or-later
// A test tool (not shipped): looks at the running window program from
// another process, as a person's tools would, and prints what it finds in
// UTF-8, one record a line, fields separated by tabs.
//   window_probe list         the form and its controls, in stacking order
//   window_probe box          waits for a message box of the program: its
//                             caption, text and icon
//   window_probe nobox        waits until the program shows no message box
//   window_probe close        asks the window to close, as its close box does
//   window_probe icon PROGRAM the program's main icon (MAINICON): width,
//                             height, colours and bits a pixel of each image
//   window_probe extent       for each line "family<TAB>points<TAB>bold<TAB>text"
//                             on standard input (UTF-8), the text's width in
//                             pixels in that font, at 96 pixels per inch
// Texts are read with WM_GETTEXT, which the system carries across
// processes. Exit status 0, or 1 with a line on standard error.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

const wchar_t formClass[] = L"TForm1";
const DWORD waitMilliseconds = 20000;

std::string utf8(const std::wstring &text)
{
    int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], length, nullptr, nullptr);
    // Tabs and line ends are written as escapes, so that a record stays one line.
    std::string escaped;
    for (char c : out) {
        if (c == '\t')
            escaped += "\\t";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\\')
            escaped += "\\\\";
        else
            escaped += c;
    }
    return escaped;
}

std::wstring textOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    text.resize(copied);
    return text;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

HWND findForm()
{
    const DWORD start = GetTickCount();
    for (;;) {
        HWND form = FindWindowW(formClass, nullptr);
        if (form && IsWindowVisible(form))
            return form;
        if (GetTickCount() - start > waitMilliseconds)
            return nullptr;
        Sleep(50);
    }
}

struct BoxSearch {
    DWORD process;
    HWND box;
};

BOOL CALLBACK findBoxOf(HWND window, LPARAM context)
{
    auto *search = reinterpret_cast<BoxSearch *>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->process && classOf(window) == L"#32770" && IsWindowVisible(window)) {
        search->box = window;
        return FALSE;
    }
    return TRUE;
}

HWND findBox(HWND form)
{
    BoxSearch search = {0, nullptr};
    GetWindowThreadProcessId(form, &search.process);
    EnumWindows(findBoxOf, reinterpret_cast<LPARAM>(&search));
    return search.box;
}

// One record for a child window: kind, id, class, text, place and size in
// the form's client area, and its settings as words.
void listControl(HWND form, HWND control, HWND focus)
{
    RECT box;
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT *>(&box), 2);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const std::wstring kind = classOf(control);
    std::string settings;
    if (style & WS_TABSTOP)
        settings += " tabstop";
    if (style & WS_VISIBLE)
        settings += " visible";
    if (kind == L"Button" && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        settings += " default";
    if (kind == L"Static" && (style & SS_TYPEMASK) == SS_BITMAP)
        settings += SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0) ? " picture" : " bitmap-without-picture";
    if (kind == L"Static" && (style & SS_NOPREFIX))
        settings += " plaintext";
    if (kind == L"ComboBox" && (style & 3) == CBS_DROPDOWN)
        settings += " dropdown";
    if (focus == control || (focus && IsChild(control, focus)))
        settings += " focus";
    printf("control\t%d\t%s\t%s\t%ld\t%ld\t%ld\t%ld\t%s\n", GetDlgCtrlID(control), utf8(kind).c_str(),
           utf8(textOf(control)).c_str(), box.left, box.top, box.right - box.left, box.bottom - box.top,
           settings.c_str() + (settings.empty() ? 0 : 1));
    if (kind == L"ComboBox") {
        const LRESULT count = SendMessageW(control, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; i++) {
            const LRESULT length = SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
            std::wstring entry(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
            SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&entry[0]));
            entry.resize(static_cast<size_t>(length > 0 ? length : 0));
            printf("item\t%d\t%s\t%ld\n", GetDlgCtrlID(control), utf8(entry).c_str(),
                   static_cast<long>(SendMessageW(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0)));
        }
        // The edit field; EM_GETSEL packs both ends in its result, which
        // crosses processes (pointers to them would not).
        if (HWND edit = FindWindowExW(control, nullptr, L"Edit", nullptr)) {
            const DWORD selection = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
            printf("edit\t%d\t%s\t%u\t%u\t%ld\n", GetDlgCtrlID(control), utf8(textOf(edit)).c_str(),
                   LOWORD(selection), HIWORD(selection), static_cast<long>(SendMessageW(control, CB_GETCURSEL, 0, 0)));
        }
    }
}

int list(HWND form)
{
    RECT outer, client;
    GetWindowRect(form, &outer);
    GetClientRect(form, &client);
    const LONG style = GetWindowLongW(form, GWL_STYLE);
    std::string settings;
    if (style & WS_SYSMENU)
        settings += " systemmenu";
    if (style & WS_MINIMIZEBOX)
        settings += " minimize";
    if (style & WS_MAXIMIZEBOX)
        settings += " maximize";
    if (style & WS_THICKFRAME)
        settings += " sizeable";
    printf("form\t%s\t%s\t%ld\t%ld\t%ld\t%ld\t%s\n", utf8(classOf(form)).c_str(), utf8(textOf(form)).c_str(),
           outer.left, outer.top, client.right, client.bottom, settings.c_str() + (settings.empty() ? 0 : 1));
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread);
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        listControl(form, child, thread.hwndFocus);
    return 0;
}

int box(HWND form)
{
    const DWORD start = GetTickCount();
    HWND found;
    while (!(found = findBox(form))) {
        if (GetTickCount() - start > waitMilliseconds) {
            fprintf(stderr, "window_probe: no message box\n");
            return 1;
        }
        Sleep(50);
    }
    // The box's text is its static control 0xFFFF; its icon the static
    // control 0x14 (Windows) or 0x440 (Wine).
    HWND text = GetDlgItem(found, 0xFFFF);
    HWND icon = GetDlgItem(found, 0x14);
    if (!icon)
        icon = GetDlgItem(found, 0x440);
    const bool shown = icon && IsWindowVisible(icon) && SendMessageW(icon, STM_GETICON, 0, 0);
    printf("box\t%s\t%s\t%s\t%s\t%s\n", utf8(textOf(found)).c_str(), text ? utf8(textOf(text)).c_str() : "",
           shown ? "icon" : "noicon", GetWindow(found, GW_OWNER) ? "owned" : "unowned",
           IsWindowEnabled(form) ? "form-enabled" : "form-disabled");
    return 0;
}

int noBox(HWND form)
{
    const DWORD start = GetTickCount();
    while (findBox(form)) {
        if (GetTickCount() - start > waitMilliseconds) {
            fprintf(stderr, "window_probe: the message box stays open\n");
            return 1;
        }
        Sleep(50);
    }
    return 0;
}

std::wstring wideFromUtf8(const std::string &text)
{
    int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], length);
    return out;
}

int extents()
{
    HDC dc = CreateCompatibleDC(nullptr);
    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        std::string fields[4];
        int field = 0;
        for (const char *c = line; *c && *c != '\n' && *c != '\r'; c++) {
            if (*c == '\t' && field < 3)
                field++;
            else
                fields[field] += *c;
        }
        if (field != 3) {
            fprintf(stderr, "window_probe: a line needs four fields\n");
            return 1;
        }
        const std::wstring family = wideFromUtf8(fields[0]);
        const std::wstring text = wideFromUtf8(fields[3]);
        HFONT font = CreateFontW(-MulDiv(atoi(fields[1].c_str()), 96, 72), 0, 0, 0,
                                 fields[2] == "1" ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 family.c_str());
        HGDIOBJ old = SelectObject(dc, font);
        RECT box = {0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
        DeleteObject(font);
        printf("%ld\n", box.right - box.left);
    }
    DeleteDC(dc);
    return 0;
}

int icon(const char *program)
{
    HMODULE module = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC group = module ? FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */) : nullptr;
    const BYTE *directory = group ? static_cast<const BYTE *>(LockResource(LoadResource(module, group))) : nullptr;
    if (!directory) {
        fprintf(stderr, "window_probe: %s has no MAINICON\n", program);
        return 1;
    }
    // The group's directory: a count, then 14 bytes an image.
    const int count = directory[4] | (directory[5] << 8);
    for (int i = 0; i < count; i++) {
        const BYTE *entry = directory + 6 + 14 * i;
        printf("icon\t%d\t%d\t%d\t%d\n", entry[0] ? entry[0] : 256, entry[1] ? entry[1] : 256, entry[2],
               entry[6] | (entry[7] << 8));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], "icon") == 0)
        return icon(argv[2]);
    if (argc != 2) {
        fprintf(stderr, "usage: window_probe list|box|nobox|close|extent|icon PROGRAM\n");
        return 2;
    }
    if (strcmp(argv[1], "extent") == 0)
        return extents();
    HWND form = findForm();
    if (!form) {
        fprintf(stderr, "window_probe: no %ls window\n", formClass);
        return 1;
    }
    int result = 2;
    if (strcmp(argv[1], "list") == 0)
        result = list(form);
    else if (strcmp(argv[1], "box") == 0)
        result = box(form);
    else if (strcmp(argv[1], "nobox") == 0)
        result = noBox(form);
    else if (strcmp(argv[1], "close") == 0)
        result = PostMessageW(form, WM_CLOSE, 0, 0) ? 0 : 1;
    else
        fprintf(stderr, "window_probe: unknown command %s\n", argv[1]);
    fflush(stdout);
    return result;
}
