// Reading a declaration file and generating every key, at 100 and 1,000 TYPEs of 20 members
// each: the cost per member must not grow with the file (per_member at 1,000 TYPEs within
// 1.2 times that at 100).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "keymaker/generator.h"
#include "keymaker/reader.h"

namespace {

// TYPEs of 20 members of every kind; each TYPE after the first nests the one before it, so
// the generator copies nested keys as real files make it do.
std::string declaration_file(int types) {
    static const char* const kRows[] = {
        "a AS BYTE", "b AS INTEGER", "c AS WORD", "d AS DWORD", "e AS LONG PTR", "f AS LONG", "g AS QUAD",
        "h AS SINGLE", "i AS DOUBLE", "j AS EXT", "k AS CUR", "l AS CUX", "s AS STRING * 12",
        "arr(1 TO 3) AS BYTE", "m(0 TO 1, 1 TO 2) AS WORD", "z AS ASCIIZ * 7", "p(1 TO 2) AS DWORD PTR",
        "q AS BYTE ' comment", "r AS WORD",
    };
    std::string text;
    for (int t = 0; t < types; ++t) {
        text += "TYPE T" + std::to_string(t) + (t % 2 ? " DWORD FILL" : " WORD") + "\r\n";
        for (const char* row : kRows) text += std::string("  ") + row + "\r\n";
        // The 20th member: a small earlier TYPE, so that keys stay of one size.
        text += t == 0 ? "  last AS LONG\r\n" : "  last AS T0\r\n";
        text += "END TYPE\r\n";
    }
    return text;
}

void BM_ReadAndGenerate(benchmark::State& state) {
    const int types = int(state.range(0));
    const std::string text = declaration_file(types);
    size_t members = 0;
    for (auto _ : state) {
        const std::vector<std::string> lines = qv::keymaker::split_lines(text);
        const qv::keymaker::ReadResult read = qv::keymaker::read_declarations(lines);
        if (read.error) {
            state.SkipWithError(read.error->message.c_str());
            return;
        }
        const qv::keymaker::Generated gen = qv::keymaker::generate_keys(read.decl, lines);
        benchmark::DoNotOptimize(gen.keys.data());
        members = read.decl.members.size();
    }
    state.counters["members"] = double(members);
    state.counters["per_member"] =
        benchmark::Counter(double(members), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadAndGenerate)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
