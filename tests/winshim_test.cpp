// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-services layer: global blocks, the executable's name and message
// boxes.
#include "winshim.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

// Follows one block from allocation to free, then checks that its stale handle and address are
// refused.
TEST(GlobalMemory, MovableBlockLifecycle)
{
    // Counts are compared with this starting value, so blocks held elsewhere in the process do not
    // matter.
    long before = winshimLiveGlobalBlocks();
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 100);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(winshimLiveGlobalBlocks(), before + 1);

    char *data = static_cast<char *>(GlobalLock(handle));
    ASSERT_NE(data, nullptr);
    std::memset(data, 'x', 100);
    EXPECT_EQ(GlobalHandle(data), handle);

    // Locks are counted. With two held, the first unlock leaves one and returns true; the second
    // leaves none and returns false, which here means unlocked, not failed.
    EXPECT_NE(GlobalLock(handle), nullptr); // second lock
    EXPECT_TRUE(GlobalUnlock(handle));       // still locked once
    EXPECT_FALSE(GlobalUnlock(handle));      // now unlocked
    EXPECT_EQ(GlobalHandle(data), handle);   // the handle outlives the lock
    // Null means success; a failed free hands the handle back, as the last check of this test
    // expects.
    EXPECT_EQ(GlobalFree(handle), nullptr);
    EXPECT_EQ(winshimLiveGlobalBlocks(), before);

    // Gone: every call refuses it without touching the freed memory.
    EXPECT_EQ(GlobalHandle(data), nullptr);
    EXPECT_EQ(GlobalLock(handle), nullptr);
    EXPECT_EQ(GlobalFree(handle), handle);
}

TEST(GlobalMemory, AddressesThatAreNoBlock)
{
    int onStack = 0;
    // GMEM_ZEROINIT asks for cleared memory; the first and last of the 64 bytes stand for the
    // rest.
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
    char *data = static_cast<char *>(GlobalLock(handle));
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[63], 0);

    EXPECT_EQ(GlobalHandle(nullptr), nullptr);
    EXPECT_EQ(GlobalHandle(&onStack), nullptr);
    EXPECT_EQ(GlobalHandle(data + 1), nullptr); // inside a block, not its start
    // An address that is not mapped: a lookup that read memory there to recognise a block would
    // crash the test.
    EXPECT_EQ(GlobalHandle(reinterpret_cast<void *>(8)), nullptr);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    EXPECT_EQ(GlobalUnlock(nullptr), 0);

    GlobalUnlock(handle);
    GlobalFree(handle);
}

TEST(GlobalMemory, ZeroSizedBlockAndAllocationLimit)
{
    long before = winshimLiveGlobalBlocks();
    // A size of 0 still gives a real handle that can be locked and must be freed like another.
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalUnlock(empty);
    GlobalFree(empty);

    // Allows one more allocation, so the first succeeds and the second returns null. The limit
    // outlasts the calls, so it has to be lifted with -1 before the next allocation is expected to
    // work.
    winshimLimitGlobalAllocs(1);
    HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 8), nullptr);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    winshimLimitGlobalAllocs(-1);
    HGLOBAL again = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_NE(again, nullptr);
    GlobalFree(first);
    GlobalFree(again);
    // Adding even one byte of bookkeeping to SIZE_MAX would wrap round to a tiny size, so the
    // request must be refused and must not raise the live count.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_MAX), nullptr);
    EXPECT_EQ(winshimLiveGlobalBlocks(), before);
}

TEST(ModuleFileName, FullPathTruncationAndOverride)
{
    // readlink writes no terminator; the zeroed array and the one byte held back from its size
    // supply it.
    char expected[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", expected, sizeof expected - 1), 0);

    char buffer[512];
    DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, expected);
    EXPECT_EQ(length, std::strlen(expected));

    // Too small: cut, terminated, and the result is the buffer size.
    char small[5];
    std::memset(small, '#', sizeof small);
    // Four characters and the NUL fill the five bytes. A result equal to the buffer size, instead
    // of the length 4, is how a caller can tell that the name was cut.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
    EXPECT_EQ(std::string(small), std::string(expected, 4));

    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 0), 0u);
    // Only the null module stands for the running program; another address gives length 0.
    int other = 0;
    EXPECT_EQ(GetModuleFileNameA(&other, buffer, sizeof buffer), 0u);

    winshimOverrideModuleFileName("/some/where/kroazer");
    // The length leaves out the terminator: 5 for "/some", 6 for "/where" and 8 for "/kroazer"
    // make 19.
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof buffer), 19u);
    EXPECT_STREQ(buffer, "/some/where/kroazer");
    // Null brings back the real path; the override would otherwise stay in force for later tests
    // in this process.
    winshimOverrideModuleFileName(nullptr);
    GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, expected);
}

// A result of 0 means the path was built and 1 that it did not fit, in which case the buffer must
// hold an empty string. "/ab/vezed.dat" has 13 characters, so it needs 14 bytes.
TEST(FileBesideExecutable, FolderOfTheExecutableAndLimits)
{
    struct Case {
        const char *executable;
        size_t size;
        int result;
        const char *path;
    } cases[] = {
        {"/some/where/kroazer", 64, 0, "/some/where/vezed.dat"},
        {"/kroazer", 64, 0, "/vezed.dat"},
        {"kroazer", 64, 0, "kroazer/vezed.dat"}, // no '/': the whole name is the folder
        {"some/", 64, 0, "some/vezed.dat"},
        {"", 64, 0, "/vezed.dat"},
        {"/ab/kroazer", 14, 0, "/ab/vezed.dat"}, // exactly fits with its terminator
        {"/ab/kroazer", 13, 1, ""},              // one byte short
        {"/ab/kroazer", 11, 1, ""},              // the executable's name itself is cut
    };
    for (const Case &c : cases) {
        winshimOverrideModuleFileName(c.executable);
        char path[64];
        // The array is larger than most of the sizes passed, and the fill shows a result that was
        // left without its terminator.
        std::memset(path, '#', sizeof path);
        EXPECT_EQ(winshimFileBesideExecutable("vezed.dat", path, c.size), c.result) << c.executable << " " << c.size;
        EXPECT_STREQ(path, c.path) << c.executable << " " << c.size;
    }
    winshimOverrideModuleFileName(nullptr);

    // The real executable: this test program, in the build's bin folder.
    char path[4096];
    ASSERT_EQ(winshimFileBesideExecutable("vezed.dat", path, sizeof path), 0);
    char expected[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", expected, sizeof expected - 1), 0);
    // The expected folder is taken from the system's own link, independently of the function under
    // test.
    std::string folder(expected);
    EXPECT_EQ(std::string(path), folder.substr(0, folder.rfind('/')) + "/vezed.dat");
}

namespace {
struct Box {
    std::string text, caption;
    UINT flags;
    int calls = 0;
} lastBox;

// Copies both strings, so they can be checked after the call. The result 7 differs from IDOK,
// which shows that MessageBoxA passes on the presenter's answer and not a fixed one.
int recordBox(HWND, const char *text, const char *caption, UINT flags)
{
    lastBox.text = text;
    lastBox.caption = caption;
    lastBox.flags = flags;
    lastBox.calls++;
    return 7;
}
} // namespace

TEST(MessageBox, PresenterIsInstalledAndRestored)
{
    // The setter returns the presenter it replaces, which also proves that the console one is
    // installed by default.
    MessageBoxPresenter previous = winshimSetMessageBoxPresenter(recordBox);
    EXPECT_EQ(previous, &winshimConsolePresenter);
    EXPECT_EQ(MessageBoxA(nullptr, "t\xF9", "c", MB_OK | MB_ICONINFORMATION), 7);
    // The byte F9 arrives unconverted: turning Windows-1252 into UTF-8 is left to the presenter.
    EXPECT_EQ(lastBox.text, "t\xF9");
    EXPECT_EQ(lastBox.caption, "c");
    // MB_OK is 0, so only the icon flag remains to compare.
    EXPECT_EQ(lastBox.flags, MB_ICONINFORMATION);
    // Null reinstalls the console presenter, which the next test needs when both run in one
    // process.
    EXPECT_EQ(winshimSetMessageBoxPresenter(nullptr), &recordBox);
}

TEST(MessageBox, ConsolePresenterConvertsAndChoosesTheStream)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, " - ab - c\xF1\r\nd", "Rollad gerio\xF9", MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "re a c\x92herio\xF9", "Fazi...", MB_OK | MB_ICONERROR), IDOK);
    // Both captures are ended before the checks, so that a failure message is printed normally.
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    // The caption comes first on its own line, CR LF becomes LF, and a line end is added after the
    // text. The information icon selects standard output, the error icon standard error.
    EXPECT_EQ(out, "Rollad gerioù\n - ab - cñ\nd\n");
    EXPECT_EQ(err, "Fazi...\nre a c’herioù\n");
}
