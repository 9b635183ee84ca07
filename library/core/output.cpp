// The output routine: the Window Message text with its limits, the log file and the debugger.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/decision.h"
#include "core/flow_bits.h"
#include "core/library.h"
#include "core/text_forms.h"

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
    const FlowRecord& rec = s_.flow.record(row);
    int32_t result = 0;
    if (window_wanted(rec.attention)) {
        s_.winmsg_line_limit = int32_t(WinMsgText::kMaxLineEnds);
        s_.winmsg_text.append_batch(lines);
        // The library's text replaces a direct text that was not shown yet.
        winmsg_foreign_pending_ = false;
        winmsg_pending_ = true;
        update_window_message(false);
        result = s_.winmsg_handle;
    }
    if (s_.config.debug_output == 1) send_to_debugger(lines, *log_file_);
    write_file(row, lines);
    return result;
}

int32_t Library::write_file(int32_t row, const std::vector<std::string>& lines) {
    if (!file_wanted(s_.flow.record(row).state)) return 0;
    return s_.log_files.write(lines, {s_.master_counter, s_.config.log_time, s_.config.log_max_kb}, *log_file_,
                              [this](const std::string& text, const std::string& title) { see_message_box(text, title); });
}

void Library::update_window_message(bool urgent) {
    if (!winmsg_pending_) return;
    // The first batch creates the window at once; after that the shell says when to draw.
    if (s_.winmsg_created && !ui_.window_message_now(urgent)) return;
    winmsg_pending_ = false;
    if (winmsg_foreign_pending_) {
        winmsg_foreign_pending_ = false;
        send_winmsg(winmsg_foreign_, false, 0, winmsg_foreign_.size());
        winmsg_foreign_ = std::string();
        winmsg_in_sync_ = false;  // the control no longer shows the library's own text
        return;
    }
    WinMsgText& t = s_.winmsg_text;
    const bool incremental = winmsg_in_sync_ && !t.shown_lost();
    winmsg_in_sync_ = send_winmsg(t.view(), incremental, t.dropped_since_shown(), t.appended_since_shown()) != 0;
    t.mark_shown();
}

int32_t Library::window_message(const std::string& text) {
    // Shown before the call returns wherever the window's thread allows it.
    winmsg_foreign_ = text;
    winmsg_foreign_pending_ = true;
    winmsg_pending_ = true;
    update_window_message(true);
    return s_.winmsg_handle;
}

int32_t Library::send_winmsg(std::string_view text, bool incremental, size_t dropped, size_t appended) {
    WindowMessageUpdate u(text);
    u.whole = !incremental;
    u.dropped = incremental ? dropped : 0;
    u.appended = incremental ? appended : text.size();
    u.line_limit = s_.winmsg_line_limit;
    u.fore = s_.config.winmsg_fore;
    u.back = s_.config.winmsg_back;
    u.look = WindowLook{s_.config.winmsg_left, s_.config.winmsg_top, s_.config.winmsg_width, s_.config.winmsg_height, s_.config.font_name,
                        s_.config.font_size & 0xFF};
    s_.winmsg_created = 1;
    int32_t h = ui_.show_window_message(u);
    if (h) s_.winmsg_handle = h;
    return h;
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
    FlowRecord& r0 = s_.flow.record(0);
    const Restore restore{r0, r0.attention, r0.state};
    r0.attention = att::kWindowSwitch;
    r0.state = st::kFileSwitch;
    output(0, {line});
}

void Library::see_message_box(const std::string& text, const std::string& title) {
    gate_.message_box(text, title.empty() ? std::string("PowerBASIC") : title);
}

}  // namespace qv
