// The log file's port on the system's calls, with a stand-in for WriteFile: a write that stops
// short is a failure told with the write's own error (never one left by CreateFile), and the
// file is set back to its length before the batch.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "files.h"
#include "win32/log_file_win32.h"
#include "win32/system_helpers.h"

namespace {

using qv::win32::Win32LogFile;
using qvf::read_file;

// How the stand-in answers each call: it writes `take` bytes for real and returns `result`
// with `error` set, after the error that opening the file left behind.
struct Step {
    DWORD take;  // bytes really written (clipped to the bytes asked for)
    BOOL result;
    DWORD error;
};
std::vector<Step> g_steps;
size_t g_calls = 0;

BOOL WINAPI scripted_write(HANDLE h, LPCVOID data, DWORD n, LPDWORD written, LPOVERLAPPED) {
    const Step s = g_calls < g_steps.size() ? g_steps[g_calls] : Step{n, TRUE, ERROR_SUCCESS};
    ++g_calls;
    DWORD done = 0;
    const DWORD take = s.take < n ? s.take : n;
    if (take && !WriteFile(h, data, take, &done, nullptr)) return FALSE;
    *written = s.result ? done : 0;
    SetLastError(s.error);
    return s.result;
}

std::string message_of(DWORD code) { return "(" + std::to_string(code) + ") " + qv::win32::system_message(code); }

class PortTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteFileA(kName);
        g_steps.clear();
        g_calls = 0;
        // An existing file opened with OPEN_ALWAYS leaves ERROR_ALREADY_EXISTS (183) behind.
        qvf::write_file(kName, "before\r\n");
    }
    static constexpr char kName[] = "Port_Log.Txt";
};

TEST_F(PortTest, ShortWriteFailsWithTheWritesOwnErrorAndIsSetBack) {
    const struct {
        const char* what;
        std::vector<Step> steps;
        DWORD expected;
    } cases[] = {
        // TRUE with 5 of the bytes, then the rest fails as a full disk does.
        {"short, then full", {{5, TRUE, 183}, {0, FALSE, ERROR_DISK_FULL}}, ERROR_DISK_FULL},
        // TRUE with nothing written and no error of its own: only a full disk does that.
        {"nothing, no cause", {{0, TRUE, 183}}, ERROR_DISK_FULL},
        // A plain failure keeps its own number.
        {"failure", {{0, FALSE, ERROR_ACCESS_DENIED}}, ERROR_ACCESS_DENIED},
        // FALSE that names no error is still a failure.
        {"false without cause", {{3, FALSE, ERROR_SUCCESS}}, ERROR_WRITE_FAULT},
    };
    for (const auto& c : cases) {
        qvf::write_file(kName, "before\r\n");
        g_steps = c.steps;
        g_calls = 0;
        Win32LogFile port(scripted_write);
        ASSERT_FALSE(port.open(kName, false)) << c.what;
        SetLastError(ERROR_ALREADY_EXISTS);
        auto failure = port.write("0123456789abcdef\r\n");
        ASSERT_TRUE(failure) << c.what;
        EXPECT_STREQ(failure->step, "write") << c.what;
        EXPECT_EQ(failure->detail, message_of(c.expected)) << c.what;
        EXPECT_NE(failure->detail.find(')'), std::string::npos);
        port.cut_back(0);
        EXPECT_FALSE(port.close());
        EXPECT_EQ(read_file(kName), "before\r\n") << c.what;
    }
}

TEST_F(PortTest, ShortWritesThatGoOnWriteEverything) {
    g_steps = {{4, TRUE, 183}, {6, TRUE, 0}};
    Win32LogFile port(scripted_write);
    ASSERT_FALSE(port.open(kName, false));
    EXPECT_FALSE(port.write("0123456789abcdef\r\n"));
    EXPECT_FALSE(port.close());
    EXPECT_EQ(g_calls, 3u);
    EXPECT_EQ(read_file(kName), "before\r\n0123456789abcdef\r\n");
}

TEST_F(PortTest, CutBackKeepsWhatItIsTold) {
    Win32LogFile port;
    ASSERT_FALSE(port.open(kName, false));
    EXPECT_FALSE(port.write("header\r\n"));
    EXPECT_FALSE(port.write("batch\r\n"));
    port.cut_back(8);
    EXPECT_FALSE(port.close());
    EXPECT_EQ(read_file(kName), "before\r\nheader\r\n");
    // Created anew: the length before is 0.
    ASSERT_FALSE(port.open(kName, true));
    EXPECT_FALSE(port.write("all of it\r\n"));
    port.cut_back(0);
    EXPECT_FALSE(port.close());
    EXPECT_EQ(read_file(kName), "");
}

TEST_F(PortTest, SizeAndRenameReplacingTheOlderFile) {
    Win32LogFile port;
    EXPECT_EQ(port.size(kName), 8u);
    EXPECT_FALSE(port.size("no_such_file.txt"));
    qvf::write_file("Port_Log.Txt.1", "older");
    EXPECT_FALSE(port.rename(kName, "Port_Log.Txt.1"));
    EXPECT_EQ(read_file("Port_Log.Txt.1"), "before\r\n");
    EXPECT_FALSE(port.size(kName));
    // A directory in the way: the rename fails with the system's reason.
    qvf::write_file(kName, "x");
    CreateDirectoryA("Port_Dir.1", nullptr);
    const auto failure = port.rename(kName, "Port_Dir.1");
    ASSERT_TRUE(failure);
    EXPECT_STREQ(failure->step, "rename");
    EXPECT_EQ(read_file(kName), "x");
    RemoveDirectoryA("Port_Dir.1");
}

}  // namespace
