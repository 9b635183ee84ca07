// Per-call cost of DEBUGL in the core with window and file output off for the label, as the
// number of distinct labels grows: registration must stay constant-time on average.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/library.h"
#include "core/message.h"
#include "silent_ui.h"

namespace {

void BM_DebugLDistinctLabels(benchmark::State& state) {
    qv::bench::SilentUi ui;
    qv::Library lib(ui);
    lib.first_call_init("");
    lib.debugdn();  // the master watchdog would open the Flow Table window now and then
    const int labels = int(state.range(0));
    std::vector<std::string> names;
    names.reserve(size_t(labels));
    for (int i = 0; i < labels; ++i) names.push_back("label_" + std::to_string(i * 7919));
    std::string options;
    for (const auto& n : names) {
        options = "-S-W";
        qv::debugl(lib, options, n, "message");
    }
    size_t i = 0;
    for (auto _ : state) {
        options = "-S-W";
        benchmark::DoNotOptimize(qv::debugl(lib, options, names[i], "message"));
        if (++i == names.size()) i = 0;
    }
}
BENCHMARK(BM_DebugLDistinctLabels)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
