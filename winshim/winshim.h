// SPDX-License-Identifier: GPL-3.0-or-later
/* The Windows kernel and user services that kroazer and the vezed library
 * call, provided on other platforms by this small layer of our own: global
 * memory blocks, the executable's file name and message boxes. Only the
 * calls and constants the program uses are here, with the meaning the
 * program relies on. On Windows the system's own services are used, and
 * only this layer's additions (at the end) are its own. */
#ifndef WINSHIM_H
#define WINSHIM_H

#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#define WINSHIM_API

#ifdef __cplusplus
extern "C" {
#endif

/* The library's boxes: the system's MessageBoxA, unless the program has
 * installed a presenter of its own (the terminal program does). */
#define MessageBoxA winshimMessageBoxA
WINSHIM_API int winshimMessageBoxA(HWND owner, const char *text, const char *caption, UINT flags);
/* The system's MessageBoxA itself. */
WINSHIM_API int winshimSystemMessageBox(HWND owner, const char *text, const char *caption, UINT flags);

#else

#ifdef __cplusplus
extern "C" {
#endif

typedef void *HGLOBAL;
typedef void *HMODULE;
typedef void *HWND;
typedef unsigned int UINT;
typedef int BOOL;
typedef uint32_t DWORD;
typedef size_t SIZE_T;

#define WINSHIM_API __attribute__((visibility("default")))

/* GlobalAlloc flags */
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040

/* MessageBoxA flags and result */
#define MB_OK 0x00000000u
#define MB_ICONERROR 0x00000010u
#define MB_ICONWARNING 0x00000030u
#define MB_ICONINFORMATION 0x00000040u
#define MB_ICONMASK 0x000000F0u
#define IDOK 1

/* Global memory. A block is a heap block with a small header in front of
 * its data; the handle is the header's address. A movable block is used
 * through the address that GlobalLock gives. */
WINSHIM_API HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
/* Address of the block's data and one more lock; null for a handle that is
 * not a live block. */
WINSHIM_API void *GlobalLock(HGLOBAL block);
/* Handle of the block whose data begins at address; null when the address
 * is not the data of a live block. */
WINSHIM_API HGLOBAL GlobalHandle(const void *address);
/* One lock less; non-zero while the block stays locked. */
WINSHIM_API BOOL GlobalUnlock(HGLOBAL block);
/* Frees the block; null on success, the handle itself when it is not a live
 * block. GlobalFree(null) does nothing and gives null. */
WINSHIM_API HGLOBAL GlobalFree(HGLOBAL block);

/* Full path of the running executable when module is null: the length
 * copied without the terminator; when the buffer is too small the path is
 * cut to size - 1 bytes and terminated, and the result is size. 0 on
 * failure and for any other module. */
WINSHIM_API DWORD GetModuleFileNameA(HMODULE module, char *buffer, DWORD size);

/* Shows a box through the installed presenter and returns its answer. */
WINSHIM_API int MessageBoxA(HWND owner, const char *text, const char *caption, UINT flags);

/* Number of global blocks allocated and not yet freed. */
WINSHIM_API long winshimLiveGlobalBlocks(void);

/* For tests: after `allowed` more successful GlobalAlloc calls, every call
 * fails; a negative value lifts the limit. */
WINSHIM_API void winshimLimitGlobalAllocs(long allowed);

/* For tests: the name GetModuleFileNameA gives for the executable; null puts
 * the real one back. The text is copied. */
WINSHIM_API void winshimOverrideModuleFileName(const char *path);

#endif /* _WIN32 */

/* ---- This layer's own additions ---- */

/* The path of the file `name` in the running executable's folder, in path
 * (size bytes with the terminator): the executable's full name up to its
 * last '/', then '/' and name (a backslash for '/' on Windows). A name
 * without it is taken whole as the folder, and an empty name gives "/name".
 * 0 on success; 1, with path empty, when the executable's name cannot be
 * had whole or the result does not fit. */
WINSHIM_API int winshimFileBesideExecutable(const char *name, char *path, size_t size);

/* Who shows MessageBoxA's boxes. The host program may install its own;
 * null puts the default back: winshimConsolePresenter, and on Windows the
 * system's own box. Returns the presenter that was installed. */
typedef int (*MessageBoxPresenter)(HWND owner, const char *text, const char *caption, UINT flags);
WINSHIM_API MessageBoxPresenter winshimSetMessageBoxPresenter(MessageBoxPresenter presenter);

/* The default presenter: caption and text, converted from Windows-1252 to
 * UTF-8 with CR LF as a plain line end, on standard output (standard error
 * for a box with the error icon). Returns IDOK. */
WINSHIM_API int winshimConsolePresenter(HWND owner, const char *text, const char *caption, UINT flags);

#ifdef __cplusplus
}
#endif

#endif
