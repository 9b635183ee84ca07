// Per-call cost of DEBUGL in QUORVALE.DLL with file output on and the window off ("-S-W"
// after DEBUGFY), beside a bare loop in the same program that appends the same line to a file
// of its own the cheapest way the system offers: open for appending, one write, close. The
// library's log file has to be complete after every call, so that is the least a call can
// cost; everything DEBUGL does besides shows as the ratio.
//
// The two run interleaved, round after round (kCallsPerRound calls each), so that a busy
// machine slows both alike; the counters are the medians of the rounds:
//   debugl_us   one DEBUGL call, its line appended to the log file
//   bare_us     one open-append-close of the same line
//   ratio       debugl_us / bare_us
#include <benchmark/benchmark.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "quorvale_client.h"

using namespace qvkit;

namespace {

constexpr int kRounds = 60;
constexpr int kCallsPerRound = 200;
constexpr char kLibraryLog[] = "Bench_Log.Txt";
constexpr char kBareLog[] = "Bare_Log.Txt";
constexpr char kLabel[] = "FileBench";
constexpr char kMessage[] = "the quick brown fox jumps over the lazy dog";

using qvbench::median;
using qvbench::now_us;

int32_t debugl_to_file() {
    DynStr options("-S-W"), label(kLabel), message(kMessage);
    return DEBUGL(options.ref(), label.ref(), message.ref());
}

// The line DEBUGL writes for the same call.
std::string line_of(int32_t count, int32_t master) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s:[Message] : [ %d / %d ] : %s\r\n", kLabel, int(count), int(master), kMessage);
    return buf;
}

bool bare_append(const std::string& line) {
    HANDLE h = CreateFileA(kBareLog, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(h, line.data(), DWORD(line.size()), &written, nullptr);
    return CloseHandle(h) && ok && written == line.size();
}

void BM_LogFile_DebugLBesideBareAppend(benchmark::State& state) {
    FLOWACCESSN();  // no Flow Access window at the first debug call
    DEBUGDN();      // no Flow Table window from the master watchdog
    DynStr::adopt(DEBUGFB(DynStr(kLibraryLog).release()));
    DEBUGFY();
    DeleteFileA(kBareLog);
    // The first write creates each file (the library's with its header line).
    debugl_to_file();
    bare_append(line_of(1, 1));

    std::vector<double> debugl_us, bare_us;
    bool failed = false;
    for (auto _ : state) {
        double total = 0;
        for (int r = 0; r < kRounds; ++r) {
            double t0 = now_us();
            for (int k = 0; k < kCallsPerRound; ++k) benchmark::DoNotOptimize(debugl_to_file());
            double t1 = now_us();
            const int32_t count = 1 + (r + 1) * kCallsPerRound, master = GETMASTERCOUNTER();
            for (int k = 0; k < kCallsPerRound; ++k) failed |= !bare_append(line_of(count + k, master + k));
            double t2 = now_us();
            debugl_us.push_back((t1 - t0) / kCallsPerRound);
            bare_us.push_back((t2 - t1) / kCallsPerRound);
            total += t2 - t0;
        }
        state.SetIterationTime(total * 1e-6);
    }
    const double d = median(debugl_us), b = median(bare_us);
    state.counters["debugl_us"] = d;
    state.counters["bare_us"] = b;
    state.counters["ratio"] = b > 0 ? d / b : 0;
    if (failed) state.SkipWithError("the bare loop could not append to its file");
    // Every DEBUGL line must have reached the log file.
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExA(kLibraryLog, GetFileExInfoStandard, &a) || a.nFileSizeLow < DWORD(kRounds * kCallsPerRound) * 40)
        state.SkipWithError("the log file misses lines");
}
BENCHMARK(BM_LogFile_DebugLBesideBareAppend)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
