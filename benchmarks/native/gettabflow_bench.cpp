// GETTABFLOW in the core: the whole table in mode 2 (latest sequence number first) at 1,000,
// 10,000 and 100,000 rows, the rows' sequence numbers in a shuffled order, and beside it the
// same request in registration order (mode 0), which builds and copies the same rows unsorted.
//
// Target: the time per row at 100,000 rows at most 2 times that at 1,000 (the counter
// ns_per_row; the Part's passes over neighbouring rows took 3.2 s for 1,000 rows).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "arrays/string_array.h"
#include "core/flow_table_exports.h"
#include "core/library.h"
#include "silent_ui.h"

namespace {

// A flow table of n labels whose latest calls came in a shuffled order, and a client table
// that holds it.
struct Table {
    qv::bench::QuietLibrary quiet;
    qv::OwnedStringArray client;
    explicit Table(int32_t n) : client(1, n, 0, 12) {
        for (int32_t i = 1; i <= n; ++i) {
            std::string options = "-S-W";
            quiet.lib.register_call(options, "Label number " + std::to_string(i));
        }
        std::mt19937 random(42);
        for (int32_t i = n; i > 1; --i) {
            const int32_t j = 1 + int32_t(random() % uint32_t(i));
            std::swap(quiet.lib.flow().record(i).sequence, quiet.lib.flow().record(j).sequence);
        }
    }
};

void request(benchmark::State& state, int32_t mode_in) {
    const int32_t n = int32_t(state.range(0));
    Table t(n);
    for (auto _ : state) {
        t.client.set(1, 2, "");  // a blank label cell asks for the whole table
        int32_t mode = mode_in;
        const int32_t rows = qv::gettabflow(t.quiet.lib, t.client, mode);
        if (rows != n || mode != qv::kTabFlowAllRows) state.SkipWithError("GETTABFLOW did not return the whole table");
        benchmark::DoNotOptimize(rows);
    }
    state.counters["ns_per_row"] = benchmark::Counter(double(state.iterations()) * double(n),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GetTabFlowMode2(benchmark::State& state) { request(state, 2); }
void BM_GetTabFlowMode0(benchmark::State& state) { request(state, 0); }

BENCHMARK(BM_GetTabFlowMode2)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetTabFlowMode0)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
