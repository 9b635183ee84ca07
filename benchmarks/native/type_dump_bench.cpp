// DEBUGT in the core with window and file output off for the label: parsing a key and dumping
// the variable it describes, at 10,000 and 100,000 fields. The cost per field must stay flat
// (per_field at 100,000 within 1.2 times that at 10,000).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/library.h"
#include "silent_ui.h"
#include "types/type_dump.h"

namespace {

// A key of `fields` fields of every numeric kind and short fixed strings, in nested sub-types
// of 50 fields each, with the bytes it covers.
struct Fixture {
    std::string key;
    std::vector<uint8_t> data;
    explicit Fixture(int fields) {
        static const char* const kCodes[] = {"*?", "*??", "*???", "*%", "*&", "&&", "!", "#", "##", "@", "@@", "$12"};
        static const int kSizes[] = {1, 2, 4, 2, 4, 8, 4, 8, 10, 8, 8, 12};
        key = "[BENCH";
        int64_t sum = 0;
        for (int f = 0; f < fields; ++f) {
            if (f > 0) key += ',';
            if (f % 50 == 0) key += "[SUB";
            const int k = f % 12;
            key += kCodes[k];
            key += ">m" + std::to_string(f);
            sum += kSizes[k];
            if (f % 50 == 49 || f == fields - 1) key += ']';
        }
        key += ']';
        data.resize(size_t(sum));
        for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 37 + 11);
    }
};

void BM_DebugT(benchmark::State& state) {
    const int fields = int(state.range(0));
    const Fixture fx(fields);
    qv::bench::QuietLibrary q;
    std::string options, key;
    for (auto _ : state) {
        options = "-S-W";
        key = fx.key;
        benchmark::DoNotOptimize(qv::debugt(q.lib, options, "Type", 0x401000u, fx.data, int32_t(fx.data.size()), key));
    }
    state.counters["per_field"] =
        benchmark::Counter(double(fields), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DebugT)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
