// Per-call cost of DEBUGL in the core with window and file output off for the label ("-S-W"),
// as the number of distinct labels grows, against a baseline of the work such a call cannot
// avoid: find the label in a hash map, count the call, build the message line with
// std::to_chars and append it to the call's lines.
//
// BM_DebugLDistinctLabels and BM_DebugLBaseline time each on its own. BM_DebugLFlat runs all of
// them interleaved, round after round, so that a busy machine slows them alike, and reports
// the ratios from the medians of the rounds:
//   flat_1000, flat_100000    DEBUGL at 1,000 / 100,000 labels over DEBUGL at 10 labels
//   x_base_10 ... x_base_100000  DEBUGL over the baseline at the same number of labels
//   ns_<n>, base_ns_<n>       per-call medians in nanoseconds
// Every call uses the next label in registration order, round and round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/library.h"
#include "core/message.h"
#include "core/switch_exports.h"
#include "silent_ui.h"

namespace {

constexpr std::string_view kMessage = "message";

std::vector<std::string> label_names(int labels) {
    std::vector<std::string> names;
    names.reserve(size_t(labels));
    for (int i = 0; i < labels; ++i) names.push_back("label_" + std::to_string(i * 7919));
    return names;
}

// A library holding `labels` distinct labels, called with them in turn.
class DebugLRig {
public:
    explicit DebugLRig(int labels) : lib_(ui_), names_(label_names(labels)) {
        lib_.first_call_init("");
        qv::debugdn(lib_);  // the master watchdog would open the Flow Table window now and then
        for (size_t k = 0; k < names_.size(); ++k) call();
    }
    int32_t call() {
        // The call leaves "-S-W" as it is: upper case, no blanks.
        int32_t r = qv::debugl(lib_, options_, names_[next_], message_);
        if (++next_ == names_.size()) next_ = 0;
        return r;
    }

private:
    qv::bench::SilentUi ui_;
    qv::Library lib_;
    std::vector<std::string> names_;
    std::string options_ = "-S-W";
    const std::string message_{kMessage};
    size_t next_ = 0;
};

// The work the call cannot avoid: the label's row from a hash map, its count and the master
// counter, one message line of the same text, appended to the call's lines.
class BaselineRig {
public:
    explicit BaselineRig(int labels) : names_(label_names(labels)) {
        index_.reserve(names_.size());
        for (const auto& n : names_) index_.emplace(n, int32_t(index_.size()));
        counts_.assign(names_.size(), 0);
        for (size_t k = 0; k < names_.size(); ++k) call();
    }
    int32_t call() {
        const std::string& label = names_[next_];
        if (++next_ == names_.size()) next_ = 0;
        const int32_t row = index_.find(label)->second;
        const int32_t count = ++counts_[size_t(row)];
        ++master_;
        std::string line;
        line.reserve(label.size() + kMessage.size() + 48);
        line.append(label).append(":[Message] : [");
        append_number(line, count);
        line.append(" /");
        append_number(line, master_);
        line.append(" ] : ").append(kMessage).append("\r\n");
        lines_.clear();
        lines_.push_back(std::move(line));
        benchmark::DoNotOptimize(lines_.data());
        return count;
    }

private:
    static void append_number(std::string& out, int32_t v) {
        char buf[16];
        buf[0] = ' ';
        auto r = std::to_chars(buf + 1, buf + sizeof buf, v);
        out.append(buf, r.ptr);
    }
    std::vector<std::string> names_;
    std::unordered_map<std::string, int32_t> index_;
    std::vector<int32_t> counts_;
    std::vector<std::string> lines_;
    int32_t master_ = 0;
    size_t next_ = 0;
};

template <class Rig>
void run_alone(benchmark::State& state) {
    Rig rig(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(rig.call());
}

void BM_DebugLDistinctLabels(benchmark::State& state) { run_alone<DebugLRig>(state); }
BENCHMARK(BM_DebugLDistinctLabels)->Arg(10)->Arg(1000)->Arg(100000);

void BM_DebugLBaseline(benchmark::State& state) { run_alone<BaselineRig>(state); }
BENCHMARK(BM_DebugLBaseline)->Arg(10)->Arg(1000)->Arg(100000);

constexpr int kSizes[] = {10, 1000, 100000};
constexpr int kRounds = 20;
constexpr int kCallsPerRound = 100000;

template <class Rig>
double time_round(Rig& rig) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < kCallsPerRound; ++k) benchmark::DoNotOptimize(rig.call());
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_DebugLFlat(benchmark::State& state) {
    constexpr size_t kN = std::size(kSizes);
    std::vector<std::unique_ptr<DebugLRig>> calls;
    std::vector<std::unique_ptr<BaselineRig>> bases;
    for (int n : kSizes) {
        calls.push_back(std::make_unique<DebugLRig>(n));
        bases.push_back(std::make_unique<BaselineRig>(n));
    }
    std::vector<std::vector<double>> call_ns(kN), base_ns(kN);
    for (auto _ : state) {
        double total = 0;
        for (size_t s = 0; s < kN; ++s) {
            const double c = time_round(*calls[s]);
            const double b = time_round(*bases[s]);
            call_ns[s].push_back(c / kCallsPerRound);
            base_ns[s].push_back(b / kCallsPerRound);
            total += c + b;
        }
        state.SetIterationTime(total * 1e-9);
    }
    double at10 = median(call_ns[0]);
    for (size_t s = 0; s < kN; ++s) {
        const std::string n = std::to_string(kSizes[s]);
        const double c = median(call_ns[s]), b = median(base_ns[s]);
        state.counters["ns_" + n] = c;
        state.counters["base_ns_" + n] = b;
        state.counters["x_base_" + n] = b > 0 ? c / b : 0;
        if (s > 0) state.counters["flat_" + n] = at10 > 0 ? c / at10 : 0;
    }
}
BENCHMARK(BM_DebugLFlat)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
