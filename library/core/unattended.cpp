// The window gate: the one way from the core to the windows that wait for a person, and what
// an unattended run (configuration key Unattended, 1) does instead of showing them.
#include "arrays/virtual_list.h"
#include "core/flow_bits.h"
#include "core/library.h"
#include "core/text_forms.h"

namespace qv {

void Library::review_line(std::string_view window, const std::string& title, const std::string& text,
                          std::string_view answer) {
    // Titles and texts may hold line ends (message boxes): made visible, the review stays one
    // line per window.
    std::string line = "Unattended:[" + std::string(window) + "] " + tradhex(title) + " : " + tradhex(text) +
                       " => " + std::string(answer) + "\r\n";
    // The direct-output row carries the switches of this one batch; the call's row and the
    // counters stay as they were, so an unattended log differs from an attended one only by
    // these lines.
    // Put back on every path: an output that throws must not leave its switches behind.
    struct Restore {
        Library& lib;
        FlowRecord& r0;
        const uint32_t attention, state;
        const int32_t current;
        ~Restore() {
            lib.s_.current = current;
            lib.reviewing_ = false;
            r0.attention = attention;
            r0.state = state;
        }
    };
    FlowRecord& r0 = s_.flow.record(0);
    const Restore restore{*this, r0, r0.attention, r0.state, s_.current};
    r0.attention = att::kWindowSwitch;
    r0.state = st::kFileSwitch;
    reviewing_ = true;
    s_.current = 0;
    output({line});
}

void Library::WindowGate::message_box(const std::string& text, const std::string& caption) {
    if (!unattended()) return lib_.ui_.message_box(text, caption);
    // A review line that cannot reach the log file is not reviewed again: it is in the
    // Window Message already, and reporting it would only loop.
    if (!lib_.reviewing_) lib_.review_line("Message box", caption, text, "OK");
}

int32_t Library::WindowGate::attention(const std::string& text, const std::string& title, const WindowLook& look,
                                       int32_t& handle) {
    if (!unattended()) return lib_.ui_.attention(text, title, look, handle);
    lib_.review_line("Attention", title, text, "Continue");
    handle = 0;  // opened and closed again
    return 0;
}

int32_t Library::WindowGate::insert(const std::string& text, const std::string& title, const WindowLook& look,
                                    std::string& value, int32_t& handle) {
    if (!unattended()) return lib_.ui_.insert(text, title, look, value, handle);
    lib_.review_line("Insert", title, text + " : " + value, "Continue");
    handle = 0;
    return 1;  // a window was there: the value stays as the user left it, unedited
}

int32_t Library::WindowGate::virtual_list(VirtualList& model, const std::string& caption,
                                          const std::vector<std::string>& headers, const WindowLook& look) {
    VirtualList* before = lib_.active_list_;
    lib_.active_list_ = &model;
    int32_t r = 1;
    if (unattended()) {
        lib_.review_line("List", caption, std::to_string(model.row_count()) + " rows", "Esc");
        model.on_close();  // what Esc does: the closing sort
    } else {
        r = lib_.ui_.virtual_list(model, caption, headers, look);
    }
    lib_.active_list_ = before;
    return r;
}

}  // namespace qv
