// DEBUGM and DEBUGV in the core with window and file output off for the label: per-call cost,
// and for DEBUGM the cost per byte, which must stay the same from 1 KB to 64 KB.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <array>
#include <string>
#include <vector>

#include "core/library.h"
#include "silent_ui.h"
#include "values/memory_dump.h"
#include "values/value_list.h"

namespace {

// A dump of 64 KB builds about 800 KB of lines and frees them at the end of the call; glibc
// then hands the top of its heap back to the system and takes it again, page by page, in the
// next call. That is the allocator's cost, not the dump's (the DLL runs on the Windows heap):
// keep the memory, so the figures show the dump itself.
const bool kKeepHeap = [] {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    return true;
}();

using Quiet = qv::bench::QuietLibrary;

void BM_DebugM(benchmark::State& state) {
    Quiet q;
    std::vector<uint8_t> block(size_t(state.range(0)));
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 31);
    std::string options;
    for (auto _ : state) {
        options = "-S-W";
        benchmark::DoNotOptimize(qv::debugm(q.lib, options, "Mem", 0x401000u, block));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.counters["ns_per_byte"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DebugM)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(65536);

void BM_DebugVSixValues(benchmark::State& state) {
    Quiet q;
    const std::array<qv::VariantValue, 6> values = {qv::variant_string("Outcome= "), qv::variant_double(-1),
                                                    qv::variant_double(0.1),         qv::variant_i32(123456),
                                                    qv::variant_string("text"),      qv::variant_double(1e300)};
    std::string options;
    for (auto _ : state) {
        options = "-S-W";
        benchmark::DoNotOptimize(qv::debugv(q.lib, options, "R", values));
    }
}
BENCHMARK(BM_DebugVSixValues);

}  // namespace
