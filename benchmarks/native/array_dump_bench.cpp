// The array dumps in the core with window and file output off for the label: cost per element
// of a whole one-dimensional LONG, DOUBLE and string array from 1,000 to 100,000 elements, and
// beside the numeric dumps a minimal loop that builds the same text (entries and wrapped
// lines) with std::to_chars and string appends.
//
// Targets: the cost per element stays flat (at most 1.2 times from 1,000 to 100,000), and each
// numeric dump takes at most 2 times its baseline. The figures to compare are the counters
// ns_per_element of BM_Dump... and BM_Baseline... with the same argument.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "arrays/descriptor.h"
#include "arrays/numeric_dump.h"
#include "arrays/string_dump.h"
#include "core/library.h"
#include "silent_ui.h"

namespace {

// The dumps build megabytes of lines and free them at the end of the call: keep the heap, so
// that the figures show the dump, not glibc handing pages back and taking them again.
const bool kKeepHeap = [] {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    return true;
}();

using Quiet = qv::bench::QuietLibrary;

// A one-dimensional array 1 TO n of the given element type.
template <class T>
struct Array {
    std::vector<T> values;
    std::array<uint8_t, qv::kDescriptorSize> desc;
    Array(uint8_t type, size_t n, T (*value)(size_t)) : values(n) {
        for (size_t i = 0; i < n; ++i) values[i] = value(i);
        desc = qv::build_descriptor(0x00401000, type, sizeof(T), {{1, int32_t(n)}});
    }
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(values.data()), values.size() * sizeof(T)};
    }
};

int32_t long_value(size_t i) { return int32_t(i * 2654435761u); }                     // up to 10 digits and a sign
// Up to 14 significant digits ("-4993.2919921875"): the digits the text shows are the value's
// own, so that any correct conversion of the double gives them.
double double_value(size_t i) { return double(int64_t(i * 2654435761u % 10240000u) - 5120000) / 1024.0; }

// ---- the minimal loop: the same entries and wrapped lines ---------------------------------

template <class Format>
std::vector<std::string> baseline_lines(size_t n, Format&& format) {
    constexpr size_t kWidth = 106;
    std::vector<std::string> lines;
    std::string pending;
    char buf[64];
    for (size_t i = 0; i < n; ++i) {
        pending += '[';
        pending.append(buf, std::to_chars(buf, buf + sizeof buf, i + 1).ptr);
        pending += "]:";
        format(pending, i);
        pending += "   ";
        while (pending.size() > kWidth) {
            const size_t gap = pending.rfind("   ", kWidth - 3);
            lines.push_back(pending.substr(0, gap + 1) + "\r\n");
            const size_t bracket = pending.find('[', 1);
            pending.replace(0, gap + 3, bracket <= gap ? bracket : 0, ' ');
        }
    }
    lines.push_back(pending + "\r\n");
    return lines;
}

void format_long(std::string& out, size_t i) {
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, long_value(i)).ptr);
}

// The values of double_value() need no exponent; the STR form writes no 0 before the point.
void format_double(std::string& out, size_t i) {
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf, double_value(i), std::chars_format::general, 15).ptr;
    char* p = buf;
    if (p[0] == '-' && p[1] == '0' && p[2] == '.') {
        p[1] = '-';
        ++p;
    } else if (p[0] == '0' && p[1] == '.') {
        ++p;
    }
    out.append(p, end);
}

// The dump's element lines must be the baseline's lines, or the comparison means nothing.
void check_same_text(const std::vector<std::string>& dump, const std::vector<std::string>& baseline,
                     benchmark::State& state) {
    if (dump.size() != baseline.size() + 1 || !std::equal(baseline.begin(), baseline.end(), dump.begin() + 1)) {
        for (size_t i = 1; i < dump.size() && i <= baseline.size(); ++i)
            if (dump[i] != baseline[i - 1]) {
                std::fprintf(stderr, "dump:     %s\nbaseline: %s\n", dump[i].c_str(), baseline[i - 1].c_str());
                break;
            }
        state.SkipWithError("the baseline does not build the dump's text");
    }
}

void per_element(benchmark::State& state) {
    state.counters["ns_per_element"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The lines of a dump as the Window Message shows them (the first thousands of elements: the
// window keeps at most 120,000 characters).
std::vector<std::string> dump_lines(qv::Library& lib, qv::ClientKind kind, std::span<const uint8_t> desc,
                                    std::span<const uint8_t> data) {
    lib.windows().message.clear_text();
    std::string options = "-W";
    qv::debug_array_numeric(lib, kind, options, "Bench", desc, data, qv::variant_empty());
    const std::string_view text = lib.windows().message.text().view();
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string_view::npos && end > at; at = end + 2)
        lines.emplace_back(text.substr(at, end + 2 - at));
    return lines;
}

template <class T>
void dump_bench(benchmark::State& state, qv::ClientKind kind, uint8_t type, T (*value)(size_t),
                void (*format)(std::string&, size_t)) {
    Quiet q;
    const Array<T> sample(type, 2000, value);
    check_same_text(dump_lines(q.lib, kind, sample.desc, sample.bytes()), baseline_lines(2000, format), state);
    const Array<T> a(type, size_t(state.range(0)), value);
    std::string options;
    for (auto _ : state) {
        options = "-S-W";
        benchmark::DoNotOptimize(qv::debug_array_numeric(q.lib, kind, options, "Bench", a.desc, a.bytes(),
                                                         qv::variant_empty()));
    }
    per_element(state);
}

void BM_DumpLong(benchmark::State& state) {
    dump_bench<int32_t>(state, qv::ClientKind::kL, qv::client_kind(qv::ClientKind::kL).descriptor_code, long_value, format_long);
}
void BM_BaselineLong(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(baseline_lines(size_t(state.range(0)), format_long));
    per_element(state);
}
void BM_DumpDouble(benchmark::State& state) {
    dump_bench<double>(state, qv::ClientKind::kU, qv::client_kind(qv::ClientKind::kU).descriptor_code, double_value, format_double);
}
void BM_BaselineDouble(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(baseline_lines(size_t(state.range(0)), format_double));
    per_element(state);
}

// Strings of 20 characters laid out as a client's dynamic strings are: each text after its
// 4-byte length in one pool, the handle being the offset of its text.
struct StringPool {
    std::vector<char> pool;
    std::vector<uint32_t> handles;
    explicit StringPool(size_t n) : handles(n) {
        for (size_t i = 0; i < n; ++i) {
            const std::string text = "text of twenty " + std::to_string(10000 + i % 90000);
            const uint32_t length = uint32_t(text.size());
            pool.insert(pool.end(), reinterpret_cast<const char*>(&length), reinterpret_cast<const char*>(&length) + 4);
            handles[i] = uint32_t(pool.size());
            pool.insert(pool.end(), text.begin(), text.end());
            pool.push_back('\0');
        }
    }
    std::string_view text(uint32_t h) const {
        uint32_t length;
        std::memcpy(&length, pool.data() + h - 4, 4);
        return std::string_view(pool.data() + h, length);
    }
};

void BM_DumpStrings(benchmark::State& state) {
    Quiet q;
    const size_t n = size_t(state.range(0));
    const StringPool strings(n);
    const auto desc = qv::build_descriptor(0x00401000, qv::client_kind(qv::ClientKind::kS).descriptor_code, 4, {{1, int32_t(n)}});
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(strings.handles.data()), n * 4);
    const qv::StringHandleReader read = [&](uint32_t h) { return strings.text(h); };
    std::string options;
    for (auto _ : state) {
        options = "-S-W";
        benchmark::DoNotOptimize(qv::debug_array_string(q.lib, options, "Bench", desc, data, qv::variant_empty(), read));
    }
    per_element(state);
}

// The least any dump of those strings does: read each text once and fill the same lines (none
// of these texts has a control character to show), each line a string of its own. Beside
// BM_DumpStrings it shows what part of the cost per element comes from the memory the texts
// and the lines take, which outgrows the processor's caches at 100,000 elements.
void BM_BaselineStrings(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    const StringPool strings(n);
    for (auto _ : state) {
        std::vector<std::string> lines;
        lines.reserve(n / 3 + 2);
        std::string pending;
        char buf[16];
        for (size_t i = 0; i < n; ++i) {
            const std::string_view text = strings.text(strings.handles[i]);
            char* end = std::to_chars(buf, buf + sizeof buf, i + 1).ptr;
            if (pending.size() + size_t(end - buf) + text.size() + 6 > 106 && !pending.empty()) {
                lines.push_back(pending + "\r\n");
                pending.assign(15, ' ');
            }
            pending.append("[").append(buf, size_t(end - buf)).append("]:").append(text).append("   ");
        }
        lines.push_back(pending + "\r\n");
        benchmark::DoNotOptimize(lines);
    }
    per_element(state);
}

BENCHMARK(BM_DumpLong)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineLong)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DumpDouble)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineDouble)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DumpStrings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineStrings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
