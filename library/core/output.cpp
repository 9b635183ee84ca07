// The output routine: the Window Message text with its limits, and the log-file writer.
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

bool file_wanted(uint32_t st) {
    static constexpr BitRule kRules[] = {{st::kUserFileOn, true, true}, {st::kUserFileOff, false, false},
                                         {st::kError, false, true},      {st::kOptFileOn, true, true},
                                         {st::kOptFileOff, false, false}, {st::kFileSwitch, false, true}};
    return first_rule(st, kRules, false);
}

}  // namespace

int32_t Library::output(const std::vector<std::string>& lines) {
    const FlowRecord& rec = s_.flow.record(s_.current);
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
    write_file(lines);
    return result;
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
    u.fore = s_.winmsg_fore;
    u.back = s_.winmsg_back;
    u.look = WindowLook{s_.winmsg_left, s_.winmsg_top, s_.winmsg_width, s_.winmsg_height, s_.font_name,
                        s_.font_size & 0xFF};
    s_.winmsg_created = 1;
    int32_t h = ui_.show_window_message(u);
    if (h) s_.winmsg_handle = h;
    return h;
}

void Library::see_message_box(const std::string& text, const std::string& title) {
    gate_.message_box(text, title.empty() ? std::string("PowerBASIC") : title);
}

int32_t Library::write_file(const std::vector<std::string>& lines) {
    if (!file_wanted(s_.flow.record(s_.current).state)) return 0;
    const std::string name = s_.file_stack.back();
    const std::string key = upper(name);
    size_t entry = 0;
    for (size_t i = 1; i < s_.started_names.size(); ++i)
        if (upper(s_.started_names[i]) == key) {
            entry = i;
            break;
        }
    if (entry == 0) {
        // Every name on the stack is in the list; keep it that way should it ever miss.
        if (s_.started_names.size() - 1 == size_t(s_.file_capacity)) grow_file_capacity();
        s_.started_names.push_back(name);
        s_.started_flags.push_back(0);
        entry = s_.started_names.size() - 1;
    }

    auto report = [&](const LogFile::Failure& f) {
        see_message_box("Error on write file:" + name + "\r\nType error:" + f.step + " " + f.detail, "Error_Write_file");
        return 0;
    };

    size_t last = lines.size();
    while (last > 0 && lines[last - 1].empty()) --last;
    // One open, one write of the whole batch (with the header on a file's first write), one
    // close: a line is in the file whole or not at all, whenever the client stops.
    std::string batch;
    const bool first = !s_.started_flags[entry];
    const std::string header = first ? "Master Counter: " + str_form(s_.master_counter) + " \r\n" : std::string();
    size_t total = header.size() + 2;
    for (size_t i = 0; i < last; ++i) total += lines[i].size();
    batch.reserve(total);
    batch += header;
    for (size_t i = 0; i < last; ++i) batch += lines[i];
    // A batch whose last line has no line end would run on into the next batch's first line.
    if (last > 0 && !batch.ends_with("\r\n")) batch += "\r\n";

    const auto failure = log_file_->write_batch(name, first, batch);
    // Started once the file was created, even when writing to it failed after that.
    if (first && !(failure && std::string_view(failure->step) == "create")) s_.started_flags[entry] = 1;
    if (failure) return report(*failure);
    return 1;
}

std::optional<LogFile::Failure> StdioLogFile::write_batch(const std::string& name, bool create,
                                                          std::string_view bytes) {
    auto failure = [](const char* step) {
        return Failure{step, "(" + std::to_string(errno) + ") " + std::strerror(errno)};
    };
    errno = 0;
    std::FILE* f = std::fopen(name.c_str(), create ? "wb" : "ab");
    if (!f) return failure(create ? "create" : "open");
    std::setvbuf(f, nullptr, _IONBF, 0);  // the batch goes to the system in one write
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        auto f_write = failure("write");
        std::fclose(f);
        return f_write;
    }
    if (std::fclose(f) != 0) return failure("close");
    return std::nullopt;
}


}  // namespace qv
