// A client killed at any moment leaves a log file that holds every line of every call that
// returned, each line whole and once: the library writes each batch in one go.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "files.h"
#include "quorvale_client.h"

namespace {

using qvf::read_file;

using qvkit::DynStr;

constexpr char kMapping[] = "QuorvaleCrashSafetyCounter";
constexpr char kChildVariable[] = "QV_CRASH_CHILD";
constexpr char kLog[] = "Crash_Log.Txt";

// The traced client: counts, in memory the test can read after the kill, the calls that
// returned. Runs before the test framework when the variable is set.
[[maybe_unused]] const bool kChild = [] {
    if (!GetEnvironmentVariableA(kChildVariable, nullptr, 0)) return false;
    HANDLE map = OpenFileMappingA(FILE_MAP_WRITE, FALSE, kMapping);
    auto* returned = map ? static_cast<volatile LONG*>(MapViewOfFile(map, FILE_MAP_WRITE, 0, 0, sizeof(LONG))) : nullptr;
    if (!returned) ExitProcess(2);
    FLOWACCESSN();
    DEBUGDN();
    DynStr::adopt(DEBUGFB(DynStr(kLog).release()));
    DEBUGFY();
    // Lines of several lengths, some wrapped over several lines.
    for (LONG i = 1;; ++i) {
        DynStr opt("-W-S"), label("Crash"), msg("call " + std::to_string(i) + " " + std::string(size_t(i % 7) * 40, 'x'));
        DEBUGL(opt.ref(), label.ref(), msg.ref());
        *returned = i;
    }
}();

TEST(CrashSafety, EveryReturnedCallIsInTheLogWholeAndOnce) {
    HANDLE map = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), kMapping);
    ASSERT_TRUE(map);
    auto* returned = static_cast<volatile LONG*>(MapViewOfFile(map, FILE_MAP_WRITE, 0, 0, sizeof(LONG)));
    ASSERT_TRUE(returned);
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    SetEnvironmentVariableA(kChildVariable, "1");
    std::mt19937 random(20261211);
    std::uniform_int_distribution<int> after_calls(0, 12);
    int killed_mid_run = 0;
    for (int run = 0; run < 50; ++run) {
        *returned = -1;
        DeleteFileA(kLog);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        std::string command = std::string("\"") + self + "\"";
        ASSERT_TRUE(CreateProcessA(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        // Kill it after a random number of returned calls, at a random moment inside the next.
        const LONG target = after_calls(random);
        const DWORD start = GetTickCount();
        while (*returned < target && GetTickCount() - start < 60000 &&
               WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT)
            Sleep(0);
        Sleep(DWORD(random() % 30));
        TerminateProcess(pi.hProcess, 9);
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        const LONG done = *returned;
        ASSERT_GE(done, target) << "run " << run << ": the client did not get going";

        const std::string log = read_file(kLog);
        // Only whole lines: the file is empty or ends with a line end.
        EXPECT_TRUE(log.empty() || log.ends_with("\r\n")) << "run " << run << " ends in a cut line";
        // Calls 1..done each once, in order; call done + 1 may be there too.
        size_t pos = 0;
        LONG seen = 0;
        for (LONG i = 1;; ++i) {
            const std::string head = "Crash:[Message] : [ " + std::to_string(i) + " /";
            const size_t at = log.find(head, pos);
            if (at == std::string::npos) break;
            EXPECT_EQ(log.find(head, at + 1), std::string::npos) << "run " << run << ": call " << i << " twice";
            pos = at + 1;
            seen = i;
        }
        EXPECT_GE(seen, done) << "run " << run << ": a returned call is missing";
        EXPECT_LE(seen, done + 1) << "run " << run;
        if (seen == done + 1) ++killed_mid_run;
    }
    UnmapViewOfFile(const_cast<LONG*>(returned));
    CloseHandle(map);
    std::printf("kills after a call had written its lines but not yet returned: %d of 50\n", killed_mid_run);
}

}  // namespace
