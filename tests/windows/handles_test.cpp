// The owned handles of handles.h, checked by what the system says afterwards: a file can be
// opened without sharing only once nobody holds it, a named event is gone with its last
// handle, and a GDI object has no type once deleted.
#include <windows.h>

#include <gtest/gtest.h>

#include <utility>

#include "win32/handles.h"

namespace {

using qv::win32::UniqueBrush;
using qv::win32::UniqueFile;
using qv::win32::UniqueFont;
using qv::win32::UniqueKernelHandle;
using qv::win32::UniqueModule;

// The file is made, or opened, in the working directory, and the first test deletes it when it is
// done.
constexpr const char* kName = "handles_test.tmp";
constexpr const char* kEvent = "qv_handles_test_event";

// OPEN_ALWAYS creates the file when it is missing, so every probe succeeds unless another handle's
// sharing mode refuses it.
HANDLE open_file(DWORD share) {
    return CreateFileA(kName, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Nobody else holds the file when it opens with no sharing at all.
bool file_free() {
    // A share mode of 0 fails with a sharing violation while any other handle to the file is still
    // open.
    HANDLE h = open_file(0);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

// OpenEvent finds the named event only while some handle keeps it alive, so false means every
// handle to it is closed.
bool event_exists() {
    HANDLE h = OpenEventA(SYNCHRONIZE, FALSE, kEvent);
    if (!h) return false;
    CloseHandle(h);
    return true;
}

TEST(Handles, AFileIsClosedWhenItsOwnerGoesAndNotBefore) {
    {
        UniqueFile file(open_file(FILE_SHARE_READ | FILE_SHARE_WRITE));
        ASSERT_TRUE(file);
        // The owner shares read and write, but the probe asks for no sharing, so it fails while
        // the owner holds the file.
        EXPECT_FALSE(file_free());
        UniqueFile moved(std::move(file));
        EXPECT_FALSE(file) << "a moved-from owner holds nothing";
        EXPECT_TRUE(moved);
        EXPECT_FALSE(file_free()) << "the move closed nothing";
    }
    // The scope closed the last owner, so the unshared open now succeeds.
    EXPECT_TRUE(file_free());
    DeleteFileA(kName);
}

TEST(Handles, AFailedOpenIsNoHandleAndClosingNothingSucceeds) {
    // The directory does not exist, so CreateFile returns INVALID_HANDLE_VALUE, which the file
    // owner must treat as holding nothing.
    UniqueFile none(CreateFileA("no_such_dir\\no_such_file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(none);
    EXPECT_TRUE(none.close());
    // OpenEvent signals failure with null rather than INVALID_HANDLE_VALUE, so the kernel-handle
    // owner must treat null as empty too.
    UniqueKernelHandle no_event(OpenEventA(SYNCHRONIZE, FALSE, "qv_handles_test_no_such_event"));
    EXPECT_FALSE(no_event);
}

TEST(Handles, CloseReportsAndResetAndReleaseHandOver) {
    // The event is manual-reset and starts unsignaled; only its name matters here.
    UniqueKernelHandle event(CreateEventA(nullptr, TRUE, FALSE, kEvent));
    ASSERT_TRUE(event);
    EXPECT_TRUE(event_exists());
    EXPECT_TRUE(event.close());
    EXPECT_FALSE(event);
    EXPECT_FALSE(event_exists()) << "its only handle is closed";

    event.reset(CreateEventA(nullptr, TRUE, FALSE, kEvent));
    // release hands out the raw handle and leaves the owner empty, so nothing closes the event.
    HANDLE raw = event.release();
    EXPECT_FALSE(event);
    EXPECT_TRUE(event_exists()) << "a released handle stays open";
    // reset(raw) takes the handle back, and reset() with no argument then closes it, which removes
    // the named event.
    event.reset(raw);
    event.reset();
    EXPECT_FALSE(event_exists());
}

TEST(Handles, GdiObjectsAreDeletedByTheirOwner) {
    HFONT font_seen = nullptr;
    HBRUSH first_seen = nullptr, second_seen = nullptr;
    {
        UniqueFont font(CreateFontA(17, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_SWISS, nullptr));
        ASSERT_TRUE(font);
        font_seen = font.get();
        EXPECT_EQ(GetObjectType(font_seen), DWORD(OBJ_FONT));
        UniqueBrush brush(CreateSolidBrush(RGB(1, 2, 3)));
        first_seen = brush.get();
        // Move-assigning over the brush must delete the first brush before it takes the second.
        brush = UniqueBrush(CreateSolidBrush(RGB(4, 5, 6)));
        second_seen = brush.get();
        // GetObjectType returns 0 for a handle that no longer names a GDI object.
        EXPECT_EQ(GetObjectType(first_seen), DWORD(0)) << "the replaced brush is deleted";
        EXPECT_EQ(GetObjectType(second_seen), DWORD(OBJ_BRUSH));
    }
    EXPECT_EQ(GetObjectType(font_seen), DWORD(0));
    EXPECT_EQ(GetObjectType(second_seen), DWORD(0));
}

TEST(Handles, AModuleIsUnloadedWithItsLastReference) {
    // A system library this program does not load by itself.
    constexpr const char* kModule = "msimg32.dll";
    // If the module were already loaded, dropping this reference would not unload it, and the last
    // check would mean nothing.
    ASSERT_EQ(GetModuleHandleA(kModule), nullptr);
    {
        UniqueModule module(LoadLibraryA(kModule));
        // GTEST_SKIP returns from the test, so nothing below runs without a loaded module.
        if (!module) GTEST_SKIP() << kModule << " is not on this system";
        EXPECT_EQ(GetModuleHandleA(kModule), module.get());
    }
    EXPECT_EQ(GetModuleHandleA(kModule), nullptr);
}

}  // namespace
