// The output routine: a batch to the Window Message, the debugger and the log file; review lines.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/decision.h"
#include "core/flow_bits.h"
#include "core/library.h"
#include "core/text_forms.h"
#include "core/window_exports.h"

namespace qv {

namespace {

// User setting, error, option, the export's own bit, then the switch.
bool window_wanted(uint32_t a) {
    static constexpr BitRule kRules[] = {{att::kUserWindowOn, true, true}, {att::kUserWindowOff, false, false},
                                         {att::kError, false, true},        {att::kOptWindowOn, true, true},
                                         {att::kOptWindowOff, false, false}, {att::kAlwaysWindow, false, true},
                                         {att::kWindowSwitch, false, true}};
    return first_rule(a, kRules, false);
}

// User setting, error, option, then the switch.
bool file_wanted(uint32_t st) {
    static constexpr BitRule kRules[] = {{st::kUserFileOn, true, true}, {st::kUserFileOff, false, false},
                                         {st::kError, false, true},      {st::kOptFileOn, true, true},
                                         {st::kOptFileOff, false, false}, {st::kFileSwitch, false, true}};
    return first_rule(st, kRules, false);
}

}  // namespace

int32_t Library::output(int32_t row, const std::vector<std::string>& lines) {
    const FlowRecord& rec = flow_.record(row);
    const int32_t result = window_wanted(rec.attention) ? windows_.message.append(lines) : 0;
    if (config_.debug_output == 1) send_to_debugger(lines, *log_file_);
    if (file_wanted(rec.state)) {
        log_files_.write(lines, {counters_.master_counter, config_.log_time, config_.log_max_kb}, *log_file_,
                         [this](const std::string& text, const std::string& title) {
                             see_message_box(*this, text, title);
                         });
    }
    return result;
}

void Library::review(const std::string& line) {
    // Row 0, the direct-output row, carries the switches of this one batch; the call's row and
    // the counters stay as they were, so an unattended log differs from an attended one only
    // by these lines. Row 0's switches are those of a direct output that may be under way (a
    // review inside its log write): they are put back on every path, also when the output
    // throws.
    struct Restore {
        FlowRecord& r0;
        const uint32_t attention, state;
        ~Restore() {
            r0.attention = attention;
            r0.state = state;
        }
    };
    FlowRecord& r0 = flow_.record(0);
    const Restore restore{r0, r0.attention, r0.state};
    r0.attention = att::kWindowSwitch;
    r0.state = st::kFileSwitch;
    output(0, {line});
}

}  // namespace qv
