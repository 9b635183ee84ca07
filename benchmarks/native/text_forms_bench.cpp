// Per-call cost of the STR and grouped forms at their worst: values whose exact binary
// expansion is longest (the smallest denormals, the largest finite values) and grouped forms
// of tiny values, whose answer is zero. Every form must stay within 20 µs a call.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "core/text_forms.h"

namespace {

const long double kSmallestDenormal = LDBL_TRUE_MIN;
// All 63 mantissa bits set: the longest expansion of a denormal.
const long double kLargestDenormal = std::nextafter(LDBL_MIN, 0.0L);
const long double kSmallestNormal = LDBL_MIN;

void BM_Str(benchmark::State& state, long double v, int digits) {
    for (auto _ : state) benchmark::DoNotOptimize(qv::str_form(v, digits));
}

void BM_Grouped(benchmark::State& state, long double v, const char* mask) {
    for (auto _ : state) benchmark::DoNotOptimize(qv::grouped(v, mask));
}

BENCHMARK_CAPTURE(BM_Str, smallest_denormal_15, kSmallestDenormal, 15)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Str, largest_denormal_18, kLargestDenormal, 18)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Str, smallest_normal_18, kSmallestNormal, 18)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Str, largest_finite_18, LDBL_MAX, 18)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Str, one_third_15, 1.0L / 3.0L, 15)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_Grouped, smallest_denormal_2, kSmallestDenormal, ",.##")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grouped, largest_denormal_18, kLargestDenormal, ",.##################")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grouped, tiny_1e_minus_19_18, 1e-19L, ",.##################")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grouped, just_below_last_place_18, 3e-19L, ",.##################")
    ->Unit(benchmark::kMicrosecond);
// Every digit of the largest value, with separators (4,933 digits).
BENCHMARK_CAPTURE(BM_Grouped, largest_finite_2, LDBL_MAX, ",.##")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grouped, largest_finite_whole, LDBL_MAX, ",")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grouped, thousands_2, 1234567.891L, ",.##")->Unit(benchmark::kMicrosecond);

}  // namespace
