// Per-call cost of DEBUGL in QUORVALE.DLL with the Window Message on the desktop.
//
// BM_WindowMessage_EmptyThenFull: the Window Message text only grows within a process, so a
// fresh process of this program times visible one-line calls into the almost empty window
// (its first calls), fills the window with the same calls up to its 990 line ends, and times
// the same calls into the full one. Each call is followed by a turn of the client's message
// loop and a paint of the window, timed on their own: what a person sees of the call. The
// benchmark starts kEmptyFullRuns such processes one after the other, so that a busy moment of
// the machine spoils one of them only; the counters are the medians over the processes of each
// process's medians:
//   empty_call_us, full_call_us, call_ratio     the DEBUGL call alone
//   empty_loop_us, full_loop_us                 the message loop and paint that follow it
//   empty_total_us, full_total_us, total_ratio  call, loop and paint together
//   first_visible, line_count                   where the full text control stands at the end
//
// The other runs call into a full window (990 line ends): every call appends its lines and
// drops as many from the head of the text, and the window's text control is handed only the
// change since it was last brought up to date (at most every 50 ms while the calls go on, and
// at the message loop's turns, here every kPumpEvery calls). The WholeResend runs make the
// control show a foreign text before each call, so that each update must send the whole text
// again: the cost the change-only update saves. NoWindow ("-S") is the same call without any
// window output.
//
// Arguments: lines = message lines per call (1: a short message, 10: a long one that wraps);
// minimized = 1 runs with the Window Message minimized (the control is updated but nothing of
// it is on the screen), 0 with it open on the desktop.
//
// Only the DEBUGL call is timed (manual time), in the WholeResend runs with the turn of the
// message loop that follows it (where the control gets the text); building the arguments, the
// foreign text and the message loop's turns between calls are not. Counters:
//   p50_us, p99_us, max_us   per-call time percentiles
//   line_ends, chars         what the text control shows after the run (990 line ends when
//                            the window output kept the text at its line limit)
//   calls/s                  calls per second of timed time
//
// Calls per run: 2000, or QV_WINMSG_CALLS; the WholeResend runs time a 25th of them (after
// untimed calls that push the fill out), since each of their calls rebuilds the whole text.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "quorvale_client.h"

using namespace qvkit;

namespace {

// Calls per run; QV_WINMSG_CALLS may set another number for a quick look.
int calls_per_run() {
    const char* v = std::getenv("QV_WINMSG_CALLS");
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 2000;
}
const int kCalls = calls_per_run();
const int kResendCalls = std::max(1, kCalls / 25);
constexpr int kWinMsgEdit = 1524;   // the Window Message's text control
constexpr size_t kLineEnds = 990;   // line limit of the Window Message text
// Under the 120000-character limit the text may start up to a line later (11999 characters).
constexpr size_t kFullChars = 120000 - 12000;
constexpr int kPumpEvery = 100;     // calls between two turns of the message loop
constexpr int kEmptyFullCalls = 40;  // timed calls into the empty, then into the full window
constexpr int kEmptyFullRuns = 5;    // processes that measure them

// Nothing may stop the run: no Flow Access window at the first debug call, and no Flow Table
// window from the master watchdog.
void quiet_library() {
    FLOWACCESSN();
    DEBUGDN();
}

// What the client's own message loop would do now and then: paint, handle the desktop.
void pump_messages() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// 990 lines of 120 characters: the text reaches the 120000-character limit and, a line short
// of it, the 990-line limit; the first calls then push both.
HWND fill_window_message() {
    std::vector<std::string> lines;
    for (int i = 0; i < int(kLineEnds); ++i) {
        std::string line = "fill line " + std::to_string(i + 1) + " ";
        line.resize(120, '.');
        lines.push_back(line + "\r\n");
    }
    StringArray array = StringArray::from_lines(lines);
    int32_t n = int32_t(lines.size());
    HWND h = reinterpret_cast<HWND>(intptr_t(PUTWINMSG(array.desc(), &n)));
    pump_messages();
    return h;
}

// A message that makes the DEBUGL line wrap into `lines` lines (first line 104 characters,
// continuation lines 92 after their indent; the head "WinMsgBench:[Message] : [ n / m ] : "
// takes 30 to 45 characters as the counters grow).
std::string message_of(int lines) {
    size_t length = lines <= 1 ? 40 : 104 + size_t(lines - 2) * 92 + 6;
    std::string text;
    while (text.size() < length) text += "the quick brown fox jumps over the lazy dog ";
    text.resize(length);
    return text;
}

struct Shown {
    size_t chars = 0;
    size_t line_ends = 0;
};

Shown shown_text(HWND window) {
    Shown s;
    HWND edit = window ? GetDlgItem(window, kWinMsgEdit) : nullptr;
    if (!edit) return s;
    s.chars = size_t(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
    // The text ends with a line end, after which the control counts one more (empty) line.
    LRESULT lines = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
    s.line_ends = lines > 0 ? size_t(lines - 1) : 0;
    return s;
}

using qvbench::median;
using qvbench::now_us;

struct PhaseTimes {
    std::vector<double> call_us, loop_us, total_us;
};

// Visible one-line calls, each followed by a turn of the message loop and the paint.
PhaseTimes visible_calls(HWND window, int calls) {
    PhaseTimes t;
    const std::string message = message_of(1);
    for (int i = 0; i < calls; ++i) {
        DynStr options("-W"), label("WinMsgBench"), text(message);
        const double t0 = now_us();
        benchmark::DoNotOptimize(DEBUGL(options.ref(), label.ref(), text.ref()));
        const double t1 = now_us();
        // The client's message loop runs again: whatever the call left to it, and the paint.
        pump_messages();
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const double t2 = now_us();
        t.call_us.push_back(t1 - t0);
        t.loop_us.push_back(t2 - t1);
        t.total_us.push_back(t2 - t0);
    }
    return t;
}

// What one process hands back to the benchmark.
struct EmptyFullResult {
    double empty_call, full_call, empty_loop, full_loop, empty_total, full_total;
    double first_visible, line_count;
    int32_t error;  // 0, or which check failed
};
constexpr char kChildVariable[] = "QV_WINMSG_EMPTY_FULL";

EmptyFullResult measure_empty_then_full() {
    EmptyFullResult r{};
    quiet_library();
    // The first call creates the window; it holds this call's line and its blank line.
    DynStr options("-W"), label("WinMsgBench"), text(message_of(1));
    DEBUGL(options.ref(), label.ref(), text.ref());
    pump_messages();
    HWND window = FindWindowA(nullptr, "Debug Power Basic:  Window Message");
    HWND edit = window ? GetDlgItem(window, kWinMsgEdit) : nullptr;
    if (!edit) return r.error = 1, r;
    if (shown_text(window).line_ends > 2) return r.error = 2, r;
    const PhaseTimes empty = visible_calls(window, kEmptyFullCalls);
    // Full of the same calls: each leaves its line and a blank line.
    for (int i = 0; i < int(kLineEnds) / 2; ++i) {
        DynStr o("-W"), l("WinMsgBench"), t(message_of(1));
        DEBUGL(o.ref(), l.ref(), t.ref());
        if (i % kPumpEvery == 0) pump_messages();
    }
    pump_messages();
    const PhaseTimes full = visible_calls(window, kEmptyFullCalls);
    r.empty_call = median(empty.call_us);
    r.full_call = median(full.call_us);
    r.empty_loop = median(empty.loop_us);
    r.full_loop = median(full.loop_us);
    r.empty_total = median(empty.total_us);
    r.full_total = median(full.total_us);
    r.first_visible = double(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    r.line_count = double(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
    if (shown_text(window).line_ends != kLineEnds) r.error = 3;
    return r;
}

// A process started by the benchmark measures, leaves its result in the mapping named by the
// variable and ends before the benchmark library starts.
[[maybe_unused]] const bool kChild = [] {
    EmptyFullResult* view = qvbench::child_result<EmptyFullResult>(kChildVariable);
    if (!view) return false;
    *view = measure_empty_then_full();
    ExitProcess(0);
}();

bool run_child(EmptyFullResult& out) {
    out = EmptyFullResult{};
    out.error = -1;
    return qvbench::run_measuring_child(kChildVariable, nullptr, out) && out.error == 0;
}

void BM_WindowMessage_EmptyThenFull(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<EmptyFullResult> runs;
        double seconds = 0;
        for (int i = 0; i < kEmptyFullRuns; ++i) {
            EmptyFullResult r{};
            if (!run_child(r)) {
                state.SkipWithError(r.error == 2   ? "the Window Message of a fresh process was not empty"
                                    : r.error == 3 ? "the full Window Message is not at its line limit"
                                                   : "a measuring process failed");
                return;
            }
            runs.push_back(r);
            seconds += (r.empty_total + r.full_total) * kEmptyFullCalls * 1e-6;
        }
        state.SetIterationTime(seconds);
        auto over_runs = [&](auto field) {
            std::vector<double> v;
            for (const auto& r : runs) v.push_back(field(r));
            return median(v);
        };
        state.counters["empty_call_us"] = over_runs([](const auto& r) { return r.empty_call; });
        state.counters["full_call_us"] = over_runs([](const auto& r) { return r.full_call; });
        state.counters["call_ratio"] = over_runs([](const auto& r) { return r.full_call / r.empty_call; });
        state.counters["empty_loop_us"] = over_runs([](const auto& r) { return r.empty_loop; });
        state.counters["full_loop_us"] = over_runs([](const auto& r) { return r.full_loop; });
        state.counters["empty_total_us"] = over_runs([](const auto& r) { return r.empty_total; });
        state.counters["full_total_us"] = over_runs([](const auto& r) { return r.full_total; });
        state.counters["total_ratio"] = over_runs([](const auto& r) { return r.full_total / r.empty_total; });
        state.counters["first_visible"] = runs.back().first_visible;
        state.counters["line_count"] = runs.back().line_count;
    }
}
BENCHMARK(BM_WindowMessage_EmptyThenFull)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

enum class Mode { Incremental, WholeResend, NoWindow };

void run_debugl(benchmark::State& state, Mode mode) {
    quiet_library();
    HWND window = fill_window_message();
    const bool minimized = state.range(1) != 0;
    if (window && minimized) {
        ShowWindow(window, SW_SHOWMINNOACTIVE);
        pump_messages();
    }
    const std::string message = message_of(int(state.range(0)));
    const char* options_text = mode == Mode::NoWindow ? "-S-W" : "-W";
    DynStr label("WinMsgBench");
    DynStr foreign("foreign text\r\n");

    if (mode == Mode::WholeResend) {
        // These runs are short: first push the fill out with untimed calls, so that they resend
        // the text the change-only runs keep updating for most of their calls.
        const int warm_up = int(kLineEnds) / int(state.range(0) + 1) + 1;
        for (int i = 1; i <= warm_up; ++i) {
            DynStr options(options_text), text(message);
            DEBUGL(options.ref(), label.ref(), text.ref());
            if (i % kPumpEvery == 0) pump_messages();
        }
    }

    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    std::vector<double> us;
    us.reserve(size_t(state.max_iterations));
    int calls = 0;
    for (auto _ : state) {
        // The control no longer shows the library's text: the next update sends all of it.
        if (mode == Mode::WholeResend) WINDOMESSAGE(foreign.ref());
        DynStr options(options_text), text(message);  // fresh arguments, as a client passes literals
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        int32_t count = DEBUGL(options.ref(), label.ref(), text.ref());
        // The whole text goes to the control when it is next brought up to date: with the loop.
        if (mode == Mode::WholeResend) pump_messages();
        QueryPerformanceCounter(&t1);
        benchmark::DoNotOptimize(count);
        const double seconds = double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
        if (++calls % kPumpEvery == 0) pump_messages();
    }
    pump_messages();
    if (window && minimized) {
        ShowWindow(window, SW_SHOWNOACTIVATE);
        pump_messages();
    }

    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us.empty() ? 0.0 : us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
    const Shown shown = shown_text(window);
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.empty() ? 0.0 : us.back();
    state.counters["line_ends"] = double(shown.line_ends);
    state.counters["chars"] = double(shown.chars);
    state.counters["calls/s"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
    if (!window)
        state.SkipWithError("no Window Message");
    else if (mode != Mode::NoWindow && shown.line_ends != kLineEnds && shown.chars < kFullChars)
        state.SkipWithError("the Window Message is not at a limit: its text control is out of step");
}

void BM_DebugL_FullWindow(benchmark::State& state) { run_debugl(state, Mode::Incremental); }
void BM_DebugL_WholeResend(benchmark::State& state) { run_debugl(state, Mode::WholeResend); }
void BM_DebugL_NoWindow(benchmark::State& state) { run_debugl(state, Mode::NoWindow); }

BENCHMARK(BM_DebugL_FullWindow)->ArgNames({"lines", "minimized"})->ArgsProduct({{1, 10}, {0, 1}})
    ->Iterations(kCalls)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DebugL_WholeResend)->ArgNames({"lines", "minimized"})->ArgsProduct({{1, 10}, {0, 1}})
    ->Iterations(kResendCalls)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DebugL_NoWindow)->ArgNames({"lines", "minimized"})->Args({1, 0})
    ->Iterations(kCalls)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Bursts: a client tracing in a loop without turning its message loop, into a full window,
// against the same burst with "-S" (no window output), in one process. Each iteration times one
// visible and one silent burst, in alternating order, with a turn of the message loop and a
// pause of kBurstPauseMs (not timed) after each, as a client that pauses between bursts.
// dumps 0: kBurstCalls DEBUGL calls of one line; dumps 1: kBurstDumps DEBUGAL dumps of a LONG
// array of kBurstElements elements. Counters (medians over the iterations, and the range of
// the ratio):
//   visible_ms, silent_ms        one burst
//   ratio, ratio_min, ratio_max  visible / silent
//   line_ends                    what the text control shows after the last burst and loop
constexpr int kBurstCalls = 10000;
constexpr int kBurstDumps = 1000;
constexpr int kBurstElements = 100;
constexpr DWORD kBurstPauseMs = 30;

void BM_Burst(benchmark::State& state) {
    quiet_library();
    HWND window = fill_window_message();
    const bool dumps = state.range(0) == 1;
    const std::string message = message_of(1);
    LongArray array({{1, kBurstElements}});
    for (int i = 1; i <= kBurstElements; ++i) array.set({i}, i * 1000 - 7);
    DynStr label("WinMsgBurst");
    auto burst = [&](const char* options_text) {
        const double t0 = now_us();
        if (dumps) {
            for (int i = 0; i < kBurstDumps; ++i) {
                DynStr options(options_text);
                benchmark::DoNotOptimize(
                    DEBUGAL(options.ref(), DynStr("WinMsgDump").release(), array.desc(), Variant::empty().release()));
            }
        } else {
            for (int i = 0; i < kBurstCalls; ++i) {
                DynStr options(options_text), text(message);
                benchmark::DoNotOptimize(DEBUGL(options.ref(), label.ref(), text.ref()));
            }
        }
        const double t1 = now_us();
        pump_messages();
        // A pause: what the loop had drawn is on the screen (the X server draws beside the
        // client) before the next burst is timed.
        Sleep(kBurstPauseMs);
        return (t1 - t0) / 1000;
    };
    std::vector<double> visible, silent, ratio;
    int turn = 0;
    for (auto _ : state) {
        double v, q;
        if (turn++ % 2 == 0) {
            v = burst("-W");
            q = burst("-S-W");
        } else {
            q = burst("-S-W");
            v = burst("-W");
        }
        visible.push_back(v);
        silent.push_back(q);
        ratio.push_back(v / q);
        state.SetIterationTime((v + q) / 1000);
    }
    const Shown shown = shown_text(window);
    state.counters["visible_ms"] = median(visible);
    state.counters["silent_ms"] = median(silent);
    state.counters["ratio"] = median(ratio);
    state.counters["ratio_min"] = *std::min_element(ratio.begin(), ratio.end());
    state.counters["ratio_max"] = *std::max_element(ratio.begin(), ratio.end());
    state.counters["line_ends"] = double(shown.line_ends);
    if (!window) state.SkipWithError("no Window Message");
    else if (shown.line_ends != kLineEnds && shown.chars < kFullChars)
        state.SkipWithError("the Window Message is not at a limit: its text control is out of step");
}
BENCHMARK(BM_Burst)->ArgName("dumps")->Arg(0)->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
