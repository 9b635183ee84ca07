// The Window Message: appending batches, the client's own text, and the updates of the window.
#include "core/window_message.h"

namespace qv {

void WindowMessage::reset() {
    text_.clear();
    handle_ = 0;
    created_ = false;
    line_width_ = 106;
    line_limit_ = 0;
    pending_ = in_sync_ = foreign_pending_ = false;
    foreign_.clear();
}

int32_t WindowMessage::append(const std::vector<std::string>& lines) {
    line_limit_ = int32_t(WinMsgText::kMaxLineEnds);
    text_.append_batch(lines);
    // The library's text replaces a direct text that was not shown yet.
    foreign_pending_ = false;
    pending_ = true;
    update(false);
    return handle_;
}

int32_t WindowMessage::show_text(const std::string& text) {
    foreign_ = text;
    foreign_pending_ = true;
    pending_ = true;
    update(true);
    return handle_;
}

void WindowMessage::update(bool urgent) {
    if (!pending_) return;
    // The first batch creates the window at once; after that the shell says when to draw.
    if (created_ && !ui_.window_message_now(urgent)) return;
    pending_ = false;
    if (foreign_pending_) {
        foreign_pending_ = false;
        send(foreign_, false, 0, foreign_.size());
        foreign_ = std::string();
        in_sync_ = false;  // the control no longer shows the library's own text
        return;
    }
    const bool incremental = in_sync_ && !text_.shown_lost();
    in_sync_ = send(text_.view(), incremental, text_.dropped_since_shown(), text_.appended_since_shown()) != 0;
    text_.mark_shown();
}

int32_t WindowMessage::send(std::string_view text, bool incremental, size_t dropped, size_t appended) {
    WindowMessageUpdate u(text);
    u.whole = !incremental;
    u.dropped = incremental ? dropped : 0;
    u.appended = incremental ? appended : text.size();
    u.line_limit = line_limit_;
    u.fore = config_.winmsg_fore;
    u.back = config_.winmsg_back;
    u.look = WindowLook{config_.winmsg_left, config_.winmsg_top, config_.winmsg_width, config_.winmsg_height,
                        config_.font_name, window_font_size(config_)};
    created_ = true;
    const int32_t h = ui_.show_window_message(u);
    if (h) handle_ = h;
    return h;
}

}  // namespace qv
