// The system helpers: the common-controls version INITCOMCTL32 reports and the file versions
// GETSYSFILEVER reads from the system directory.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "quorvale_client.h"

namespace {

using namespace qvkit;

// Wraps the name in a DynStr and passes what its release() yields, the form in which these tests
// call GETSYSFILEVER.
long double sys_file_ver(const char* name) { return GETSYSFILEVER(DynStr(name).release()); }

// Versions are major + minor / 100: a whole number of hundredths.
bool whole_hundredths(long double v) {
    // Scales to hundredths and accepts the value only within 1e-6 of a whole number, so 6.10 gives
    // about 610.0 and passes while 6.105 gives 610.5 and fails; the tolerance is needed because a
    // hundredth has no exact binary form.
    long double h = v * 100;
    return std::fabs(h - std::round(h)) < 1e-6L;
}

TEST(SystemHelpers, InitComCtl32ForTheDatePickerReportsTheCommonControlsVersion) {
    long double v = INITCOMCTL32(256);
    // 4.70 has no exact long double form, so the bound is lowered by 1e-9 to let a reported 4.70
    // pass.
    EXPECT_GE(v, 4.70L - 1e-9L) << "the list and date-picker windows need 4.70 or later";
    EXPECT_TRUE(whole_hundredths(v)) << double(v);
    // Exact equality: the reported version must be the very value read for COMCTL32.DLL in the
    // system directory.
    EXPECT_EQ(v, sys_file_ver("COMCTL32.DLL"));
    EXPECT_EQ(INITCOMCTL32(0), v) << "the default classes do not change the version";
}

TEST(SystemHelpers, GetSysFileVerReadsTheVersionResource) {
    struct Case {
        const char* name;
        bool has_version;
    };
    const Case cases[] = {
        {"kernel32.dll", true},
        {"KERNEL32.DLL", true},
        {"user32.dll", true},
        {"no_such_file_quorvale.dll", false},
        {"", false},                    // the directory itself
        {"drivers\\etc\\hosts", false},  // a file without a version resource
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long double v = sys_file_ver(c.name);
        if (c.has_version) {
            EXPECT_GT(v, 0.0L);
            EXPECT_TRUE(whole_hundredths(v)) << double(v);
        } else {
            // Missing files, the bare directory and files without a version resource must all give
            // exactly 0.
            EXPECT_EQ(v, 0.0L);
        }
    }
    // Windows matches file names without regard to case, so both spellings must give the same
    // version.
    EXPECT_EQ(sys_file_ver("kernel32.dll"), sys_file_ver("KERNEL32.DLL"));
}

// A name far longer than a path may be is cut, not read beyond.
TEST(SystemHelpers, GetSysFileVerOfAnOverlongNameIsZero) {
    // 600 characters is far more than MAX_PATH, which is 260.
    EXPECT_EQ(sys_file_ver(std::string(600, 'k').c_str()), 0.0L);
}

}  // namespace

namespace {

std::string version_string(const std::vector<char>& info, const char* key) {
    char* value = nullptr;
    UINT length = 0;
    const std::string block = std::string("\\StringFileInfo\\040904E4\\") + key;
    // Only the 040904E4 string table is searched; a failed query or a null value gives an empty
    // string.
    if (!VerQueryValueA(info.data(), block.c_str(), reinterpret_cast<void**>(&value), &length) || !value) return {};
    return std::string(value);
}

TEST(SystemHelpers, TheLibraryCarriesItsVersion) {
    char path[MAX_PATH] = {};
    // QUORVALE.DLL must already be loaded in this process, because a null handle would make
    // GetModuleFileNameA return the test program's own path.
    ASSERT_GT(GetModuleFileNameA(GetModuleHandleA("QUORVALE.DLL"), path, MAX_PATH), 0u);
    // 100.0L keeps the division in long double, so major 2 and minor 5 give 2.05 rather than 2.
    const long double expected = QV_VERSION_MAJOR + QV_VERSION_MINOR / 100.0L;
    EXPECT_EQ(GETSYSFILEVER(DynStr(path).release()), expected) << path;

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info.data()));
    EXPECT_EQ(version_string(info, "ProductName"), "Quorvale");
    EXPECT_EQ(version_string(info, "CompanyName"), "Quorvale");
    EXPECT_EQ(version_string(info, "FileVersion"), QV_VERSION);
    EXPECT_EQ(version_string(info, "ProductVersion"), QV_VERSION);
    EXPECT_FALSE(version_string(info, "FileDescription").empty());
}

}  // namespace
