// The window exports and the windows of the post-call and insert decisions.
#include "core/window_exports.h"

#include <utility>
#include <vector>

#include "arrays/virtual_list.h"
#include "core/flow_table_exports.h"
#include "core/library.h"
#include "core/text_forms.h"

namespace qv {

namespace {

WindowLook list_look(const Config& c) {
    return WindowLook{c.vl_left, c.vl_top, c.vl_width, c.vl_height, c.font_name, window_font_size(c)};
}

// What both decisions do first: the Flow Access window when it is asked for, and the Flow
// Table window that it requested.
void open_requested_windows(Library& lib) {
    OpenWindows& w = lib.windows();
    if (w.flow_access_state == kFlowAccessWanted) {
        windo_flow_access(lib);
        w.flow_access_state = kFlowAccessOpen;
    }
    if (w.flow_table_request) {
        // Cleared first, so that a click during the window asks for the next call.
        w.flow_table_request = 0;
        flow_table_window(lib, "FlowAccess");
    }
}

// What both decisions do last: after a window the master countdown is reloaded, without one
// both countdowns go down; then the specific and the master watchdog of the row.
void watchdog_step(Library& lib, int32_t row, bool window_opened) {
    lib.counters().watchdog_step(lib.flow(), row, window_opened,
                                 [&lib](const std::string& tag) { flow_table_window(lib, tag); });
}

}  // namespace

WindowLook dialog_look(const Library& lib) {
    const Config& c = lib.config();
    WindowLook look;
    look.left = c.att_left;
    look.top = c.att_top;
    look.font_name = c.font_name;
    look.font_size = window_font_size(c);
    return look;
}

void see_message_box(Library& lib, const std::string& text, const std::string& title) {
    lib.windows().gate.message_box(text, title.empty() ? std::string("PowerBASIC") : title);
}

int32_t window_message(Library& lib, const std::string& text) {
    return lib.windows().message.show_text(text);
}

// ---- virtual lists ------------------------------------------------------------------------

int32_t debug_virtlist_ctrl(Library& lib, const std::string& caption, StringArray& data, const StringArray& heads,
                            const StringArray& helps, std::string& sort_spec, std::string& change_spec) {
    lib.startup_check();
    OpenWindows& w = lib.windows();
    return debug_virtlist_ctrl(w.gate, w.vl_direction, list_look(lib.config()), caption, data, heads, helps,
                               sort_spec, change_spec);
}

int32_t debug_virtlist_sort(Library& lib, int32_t column) {
    lib.startup_check();
    OpenWindows& w = lib.windows();
    // The data may have more columns than headers, and with no list open there is nothing to
    // reorder: the sort still runs on what there is and flips the direction switch.
    if (VirtualList* open = w.gate.active_list()) {
        open->sort(column);
    } else {
        w.vl_direction = w.vl_direction == 0 ? -1 : 0;
    }
    return 0;
}

int32_t windo_virtlist_ctrl(Library& lib, const std::string& caption, const StringArray& heads, int32_t last_col) {
    OpenWindows& w = lib.windows();
    // Shows the list that is open, or an empty one, with the caller's headers.
    std::vector<std::string> headers;
    for (int32_t c = 0; c <= last_col && c <= heads.ubound(1); ++c) headers.push_back(heads.get(c).substr(0, 69));
    VirtualList empty(w.vl_direction);
    VirtualList& model = w.gate.active_list() ? *w.gate.active_list() : empty;
    const int32_t r =
        w.gate.virtual_list(model, caption + std::string(20, ' ') + "Esc=End", headers, list_look(lib.config()));
    if (r == 0) w.gate.message_box("Error to create Dialog", "Function DebugVirtListCtrl");
    return r;
}

// ---- Attention, Insert and Flow Access windows ------------------------------------------

int32_t windo_attention(Library& lib, const std::string& text, const std::string& title) {
    OpenWindows& w = lib.windows();
    // The window sets the handle while it is open; -1 left in place means it never opened.
    w.attention_handle = -1;
    const int32_t r = w.gate.attention(text, title, dialog_look(lib), w.attention_handle);
    if (w.attention_handle == -1) {
        w.attention_handle = 0;
        see_message_box(lib, "Error to open WinAttention", "");
        return 0;
    }
    return r;
}

int32_t windo_flow_access(Library& lib) {
    OpenWindows& w = lib.windows();
    if (w.flow_access_handle != 0) return 0;
    const int32_t h = w.gate.open_flow_access(dialog_look(lib));
    if (h == 0) {
        see_message_box(lib, "Error to open WindoFlowAccess", "");
        return 0;
    }
    w.flow_access_handle = h;
    return 0;
}

InsertAnswer windo_insert(Library& lib, const std::string& text, const std::string& title, std::string value) {
    OpenWindows& w = lib.windows();
    // The window edits this call's own value: a trace call that the client makes while the
    // window is open (its own window procedures still run) cannot swap it.
    const int32_t h = w.gate.insert(text, title, dialog_look(lib), value, w.insert_handle);
    if (h == 0) {
        w.insert_handle = 0;
        see_message_box(lib, "Error to open WindoInsert", "");
        return {};
    }
    return {h, std::move(value)};
}

int32_t windo_insert(Library& lib, const std::string& text, const std::string& title) {
    InsertAnswer a = windo_insert(lib, text, title, lib.windows().insert_value);
    if (a.handle != 0) lib.windows().insert_value = std::move(a.value);
    return a.handle;
}

void ask_master_dog(Library& lib) {
    Counters& c = lib.counters();
    const std::string prompt = "Now:" + str_form(c.dog_limit) + "\r\nD:disable\r\nx>0: new Master Watch Dog";
    const std::string answer =
        remove_blanks(lib.windows().gate.input_box("Master Watch Dog", prompt, str_form(c.dog_limit)));
    const long double n = number_of(answer);
    if ((!answer.empty() && (answer[0] == 'D' || answer[0] == 'd')) || n < 0) {
        c.dog_limit = -1;
        c.dog_disabled = 1;
    } else if (n > 0) {
        c.dog_limit = round_to_i32(n);
    }
}

// ---- post-call and insert decisions ------------------------------------------------------

int32_t post_call(Library& lib, int32_t row, const StopText& t) {
    open_requested_windows(lib);
    const bool stop = attention_stop(lib.flow().record(row).attention);
    const int32_t result = stop ? windo_attention(lib, t.text(), std::string(t.title)) : 0;
    watchdog_step(lib, row, stop);
    return result;
}

std::optional<std::string> insert_decision(Library& lib, int32_t row, const StopText& t, std::string value) {
    // WINDOINSERT shows the value of the latest insert call.
    lib.windows().insert_value = value;
    open_requested_windows(lib);
    const bool open = insert_wanted(lib.flow().record(row).attention);
    std::optional<std::string> result;
    if (open) {
        InsertAnswer a = windo_insert(lib, t.text(), std::string(t.title), std::move(value));
        if (a.handle != 0) {
            lib.windows().insert_value = a.value;
            result = std::move(a.value);
        }
    }
    watchdog_step(lib, row, open);
    return result;
}

}  // namespace qv
