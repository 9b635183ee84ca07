// Per-call cost of a "-S-W" DEBUGL in QUORVALE.DLL (neither window nor file) with the key
// DebugOutput,1 of Quorvale.Cfg and no debugger attached, beside the same call without the key.
//
// The library reads its configuration once, when it loads, so every measurement is a fresh
// process of this program started in a directory of its own holding the configuration; the
// benchmark starts kRuns processes of each kind, alternating, so that a busy moment of the
// machine spoils few of them. Each process times kCalls calls after kWarmUp untimed ones and
// hands back its median per kCallsPerRound calls. Counters (medians over the processes):
//   off_us     one call without the key
//   on_us      one call with DebugOutput,1 (each call hands its line to OutputDebugStringA)
//   ratio      on_us / off_us
#include <benchmark/benchmark.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "quorvale_client.h"

using namespace qvkit;

namespace {

constexpr int kRuns = 5;
constexpr int kWarmUp = 200;
constexpr int kRounds = 40;
constexpr int kCallsPerRound = 250;
constexpr char kChildVariable[] = "QV_DEBUGOUTPUT_BENCH";

using qvbench::median;
using qvbench::now_us;

// A process started by the benchmark measures, leaves its median in the mapping named by the
// variable and ends before the benchmark library starts.
[[maybe_unused]] const bool kChild = [] {
    double* view = qvbench::child_result<double>(kChildVariable);
    if (!view) return false;
    FLOWACCESSN();  // no Flow Access window at the first debug call
    DEBUGDN();      // no Flow Table window from the master watchdog
    DynStr label("OutputBench"), message("the quick brown fox jumps over the lazy dog");
    auto call = [&] {
        DynStr options("-S-W");
        return DEBUGL(options.ref(), label.ref(), message.ref());
    };
    for (int i = 0; i < kWarmUp; ++i) call();
    std::vector<double> us;
    for (int r = 0; r < kRounds; ++r) {
        const double t0 = now_us();
        for (int k = 0; k < kCallsPerRound; ++k) benchmark::DoNotOptimize(call());
        us.push_back((now_us() - t0) / kCallsPerRound);
    }
    *view = median(us);
    ExitProcess(0);
}();

// One measuring process in `dir` with `config`; its median per call, or a negative value.
double run_child(const std::string& dir, const std::string& config) {
    CreateDirectoryA(dir.c_str(), nullptr);
    if (std::FILE* f = std::fopen((dir + "\\Quorvale.Cfg").c_str(), "wb")) {
        std::fwrite(config.data(), 1, config.size(), f);
        std::fclose(f);
    }
    double result = -1;
    qvbench::run_measuring_child(kChildVariable, dir.c_str(), result);
    return result;
}

void BM_DebugOutput_KeyOnBesideOff(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> off, on;
        double seconds = 0;
        for (int i = 0; i < kRuns; ++i) {
            const double a = run_child("output_off", ""), b = run_child("output_on", "DebugOutput,1\r\n");
            if (a <= 0 || b <= 0) {
                state.SkipWithError("a measuring process failed");
                return;
            }
            off.push_back(a);
            on.push_back(b);
            seconds += (a + b) * kRounds * kCallsPerRound * 1e-6;
        }
        state.SetIterationTime(seconds);
        const double o = median(off), n = median(on);
        state.counters["off_us"] = o;
        state.counters["on_us"] = n;
        state.counters["ratio"] = o > 0 ? n / o : 0;
    }
}
BENCHMARK(BM_DebugOutput_KeyOnBesideOff)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
