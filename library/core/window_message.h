// The Window Message: the library's text of the window, and when and how it goes to the window.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/config.h"
#include "core/ui.h"
#include "core/winmsg_text.h"

namespace qv {

// The text goes to the window when the shell says so (at once, or later from its own thread);
// only the change is handed over while the control holds the text of the last update.
class WindowMessage {
public:
    // The window's colours and look are read from `config` at every update: it must outlive
    // the part.
    WindowMessage(Ui& ui, const Config& config) : ui_(ui), config_(config) {}

    // Back to the start: no window, an empty text.
    void reset();
    // A batch of a call, appended to the text; the window's handle (0 while there is none).
    int32_t append(const std::vector<std::string>& lines);
    // WINDOMESSAGE: the client's own text in place of the library's, shown before the call
    // returns wherever the window's thread allows it; the window's handle.
    int32_t show_text(const std::string& text);
    // Brings the window up to date when it does not show the latest text (`urgent`: someone is
    // about to see it).
    void update(bool urgent);

    int32_t handle() const { return handle_; }
    const WinMsgText& text() const { return text_; }
    // The text alone, emptied (what a benchmark starts from).
    void clear_text() { text_.clear(); }
    // The width at which message lines are wrapped.
    int32_t line_width() const { return line_width_; }
    // The line limit of the latest update: the control is scrolled down by it less 20 lines.
    int32_t line_limit() const { return line_limit_; }

private:
    int32_t send(std::string_view text, bool incremental, size_t dropped, size_t appended);

    Ui& ui_;
    const Config& config_;
    WinMsgText text_;
    int32_t handle_ = 0;
    bool created_ = false;  // the first batch creates the window at once
    int32_t line_width_ = 106;
    int32_t line_limit_ = 0;
    bool pending_ = false;          // the window does not show the latest text yet
    bool in_sync_ = false;          // the control holds the library's text of the last update
    bool foreign_pending_ = false;  // WINDOMESSAGE's text waits to be shown
    std::string foreign_;           // WINDOMESSAGE's text, until it is shown
};

}  // namespace qv
