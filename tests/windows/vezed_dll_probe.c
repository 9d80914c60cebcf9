// SPDX-License-Identifier: GPL-3.0-or-later
/* vezed_dll_probe: binds VEZED.DLL from its own folder as the window program
 * does, by ordinals 1, 2 and 3, and calls the entry points with the
 * patterns of standard input (Windows-1252, one a line). Prints "names:
 * none" when none of the three can be found by name, then "vezedInit R",
 * for each pattern the library's box (its text in UTF-8, lines ended by LF,
 * then "box: CAPTION") and "vezedGeriou R", and last "vezedExit R": the
 * 32-bit results as they come back through the calling convention of the
 * build. A second thread reads each box and closes it, as a user would. A
 * test tool for scripts/test-windows, not shipped. */
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef int32_t (__cdecl *VezedNoArgument)(void);
static void printUtf8(const char *cp1252)
{
    static wchar_t wide[8192];
    static char utf8[32768];
    int length = MultiByteToWideChar(1252, 0, cp1252, -1, wide, 8192);
    if (length <= 0 || !WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, NULL, NULL)) {
        printf("(text not converted)\n");
        return;
    }
    for (const char *c = utf8; *c; c++)
        if (!(c[0] == '\r' && c[1] == '\n'))
            putchar(*c);
    putchar('\n');
}

/* Finds this process's message boxes, prints and closes each. */
static DWORD WINAPI closeBoxes(LPVOID unused)
{
    (void)unused;
    static char text[8192], caption[512];
    for (;;) {
        HWND box = NULL;
        while ((box = FindWindowExA(NULL, box, "#32770", NULL)) != NULL) {
            DWORD process = 0;
            GetWindowThreadProcessId(box, &process);
            if (process != GetCurrentProcessId() || !IsWindowVisible(box))
                continue;
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            GetWindowTextA(box, caption, sizeof caption);
            printUtf8(text);
            printf("box: ");
            printUtf8(caption);
            fflush(stdout);
            SendMessageA(box, WM_COMMAND, IDOK, 0);
        }
        Sleep(5);
    }
    return 0;
}

typedef int32_t (__cdecl *VezedPattern)(const char *pattern);

int main(void)
{
    static const char *names[] = {"vezedInit", "vezedGeriou", "vezedExit"};
    _setmode(_fileno(stdout), _O_BINARY); /* lines end in LF alone */
    HMODULE library = LoadLibraryA("VEZED.DLL");
    if (!library) {
        printf("VEZED.DLL not loaded: error %lu\n", (unsigned long)GetLastError());
        return 1;
    }
    int named = 0;
    for (int i = 0; i < 3; i++)
        named += GetProcAddress(library, names[i]) != NULL;
    printf(named ? "names: %d\n" : "names: none\n", named);

    VezedNoArgument init = (VezedNoArgument)(void (*)(void))GetProcAddress(library, MAKEINTRESOURCEA(1));
    VezedPattern geriou = (VezedPattern)(void (*)(void))GetProcAddress(library, MAKEINTRESOURCEA(2));
    VezedNoArgument release = (VezedNoArgument)(void (*)(void))GetProcAddress(library, MAKEINTRESOURCEA(3));
    if (!init || !geriou || !release) {
        printf("ordinals missing:%s%s%s\n", init ? "" : " 1", geriou ? "" : " 2", release ? "" : " 3");
        return 1;
    }
    CreateThread(NULL, 0, closeBoxes, NULL, 0, NULL);
    printf("vezedInit %ld\n", (long)init());
    char line[1024];
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\r\n")] = '\0';
        printf("vezedGeriou %ld\n", (long)geriou(line));
        fflush(stdout);
    }
    printf("vezedExit %ld\n", (long)release());
    return 0;
}
