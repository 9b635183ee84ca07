// The window gate, and what an unattended run does instead of showing a window.
#include "core/window_gate.h"

#include "arrays/virtual_list.h"
#include "core/text_forms.h"

namespace qv {

void WindowGate::review_line(std::string_view window, const std::string& title, const std::string& text,
                             std::string_view answer) {
    // Titles and texts may hold line ends (message boxes): made visible, the review stays one
    // line per window.
    const std::string line = "Unattended:[" + std::string(window) + "] " + tradhex(title) + " : " + tradhex(text) +
                             " => " + std::string(answer) + "\r\n";
    // Put back on every path: an output that throws must not leave the gate reviewing.
    struct Reviewing {
        bool& flag;
        ~Reviewing() { flag = false; }
    } reviewing{reviewing_};
    reviewing_ = true;
    review_(line);
}

void WindowGate::message_box(const std::string& text, const std::string& caption) {
    if (!unattended()) return ui_.message_box(text, caption);
    // A review line that cannot reach the log file is not reviewed again: it is in the
    // Window Message already, and reporting it would only loop.
    if (!reviewing_) review_line("Message box", caption, text, "OK");
}

int32_t WindowGate::attention(const std::string& text, const std::string& title, const WindowLook& look,
                              int32_t& handle) {
    if (!unattended()) return ui_.attention(text, title, look, handle);
    review_line("Attention", title, text, "Continue");
    handle = 0;  // opened and closed again
    return 0;
}

int32_t WindowGate::insert(const std::string& text, const std::string& title, const WindowLook& look,
                           std::string& value, int32_t& handle) {
    if (!unattended()) return ui_.insert(text, title, look, value, handle);
    review_line("Insert", title, text + " : " + value, "Continue");
    handle = 0;
    return 1;  // a window was there: the value stays as the user left it, unedited
}

int32_t WindowGate::virtual_list(VirtualList& model, const std::string& caption,
                                 const std::vector<std::string>& headers, const WindowLook& look) {
    VirtualList* before = active_list_;
    active_list_ = &model;
    int32_t r = 1;
    if (unattended()) {
        review_line("List", caption, std::to_string(model.row_count()) + " rows", "Esc");
        model.on_close();  // what Esc does: the closing sort
    } else {
        r = ui_.virtual_list(model, caption, headers, look);
    }
    active_list_ = before;
    return r;
}

}  // namespace qv
