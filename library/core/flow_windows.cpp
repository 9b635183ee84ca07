// Flow-table exports, the Flow Table, Attention, Insert and Flow Access
// windows, and the wiring of the post-call and insert decisions to those windows.
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "arrays/virtual_list.h"
#include "core/flow_bits.h"
#include "core/library.h"
#include "core/message.h"
#include "core/text_forms.h"

namespace qv {

namespace {

std::string cut_last(const std::string& s, size_t n) { return s.size() <= n ? s : s.substr(s.size() - n); }

// Empty for our purposes: nothing but blanks and NULs (a never-written operator field).
bool blank_or_nul(const std::string& s) {
    for (char c : s)
        if (c != ' ' && c != '\0') return false;
    return true;
}

}  // namespace

int32_t Library::gettabflow(StringArray& table, int32_t& mode) {
    if (!table.dimensioned() || table.ubound(2) != 12) {
        std::string opts;
        debugl(*this, opts, "GetTabFlow_err_subscript", "Error in subscript of GetTabFlow");
        mode = 0;
        return 0;
    }
    count_up(s_.master_counter);
    const std::string key = upper(tradhex(table.get(1, 2)));
    const int32_t rows = s_.flow.count();
    if (rows == 0) {
        mode = -3;
        return 0;
    }
    if (remove_blanks(key).empty()) {
        if (table.ubound(1) < rows) {
            mode = -2;
            return -rows;
        }
        // Row k of the table gets row order[k - 1] of the flow table, built straight into it.
        std::vector<int32_t> order(static_cast<size_t>(rows));
        std::iota(order.begin(), order.end(), 1);
        if (mode == 2) {
            // Latest sequence number first: the column 1 texts in descending byte order, rows
            // with equal texts in table order (what passes that swap neighbours would give).
            // The texts have kSequenceWidth bytes: their byte order is that of the first 8
            // read as a big-endian number, then of the last.
            static_assert(kSequenceWidth == 9);
            struct Keyed {
                uint64_t head;
                uint8_t last;
                int32_t row;
            };
            std::vector<Keyed> keyed;
            keyed.reserve(order.size());
            for (int32_t i : order) {
                const std::string text = sequence_text(s_.flow.record(i));
                Keyed k{0, uint8_t(text[8]), i};
                for (size_t b = 0; b < 8; ++b) k.head = (k.head << 8) | uint8_t(text[b]);
                keyed.push_back(k);
            }
            std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
                return a.head != b.head ? a.head > b.head : a.last > b.last;
            });
            for (size_t k = 0; k < keyed.size(); ++k) order[k] = keyed[k].row;
        }
        // Column 0 of the table is not written. The rows are read in the sorted order, which
        // is scattered in memory: ask for the rows a few steps ahead.
        constexpr size_t kAhead = 8;
        for (size_t k = 0; k < order.size(); ++k) {
            if (k + 2 * kAhead < order.size()) s_.flow.prefetch_row(order[k + 2 * kAhead]);
            if (k + kAhead < order.size()) s_.flow.prefetch_label_text(order[k + kAhead]);
            build_flow_row(s_.flow, order[k], table, int32_t(k + 1), 1);
        }
        mode = -5;
        return rows;
    }
    for (int32_t i = 1; i <= rows; ++i) {
        if (upper(s_.flow.label(i)) == key) {
            build_flow_row(s_.flow, i, table, 1, 1);
            mode = -4;
            return i;
        }
    }
    mode = -1;
    return 0;
}

int32_t Library::settabflow(StringArray& table) {
    startup_check();
    std::string opts;
    if (!table.dimensioned() || table.ubound(2) != 12) {
        debugl(*this, opts, "SetTabFlow_err_subscript", "Error in subscript of SetTabFlow");
        return 0;
    }
    const std::string label = table.get(1, 2);
    if (remove_blanks(label).empty()) {
        debugl(*this, opts, "SetTabFlow_err_label", " Must be: Label different of  ( NULL   or   only Space )");
        return 0;
    }
    count_up(s_.master_counter);
    // The count the label had before this call: its registration here is undone unless the
    // client gives a count (a new label's row starts from 0).
    std::string converted;
    const int32_t known = s_.flow.count() == 0 ? 0 : s_.flow.find(registration_key(label, converted));
    const int32_t count_before = known ? s_.flow.record(known).count : 0;
    const int32_t cur = register_call(opts, label);
    s_.flow.record(cur).count = count_before;
    // Only what the client passes is applied; the rest of the row, and every other row, stays
    // as the live table has it.
    OwnedStringArray given(cur, cur, 0, 12);
    std::vector<uint16_t> taken(size_t(cur) + 1, 0);
    for (int32_t c : kTakenColumns) {
        std::string text = table.get(1, c);
        // A column counts as given when it holds more than blanks; an operator cell of NUL
        // bytes is the never-written operator field that GETTABFLOW handed out.
        if (c == kColCompare ? blank_or_nul(text) : remove_blanks(text).empty()) continue;
        if (c == kColCount || c == kColWatchDog) text = cut_last("        " + text, 9);
        given.set(cur, c, text);
        taken[size_t(cur)] |= column_bit(c);
        if (c == kColCompare) s_.flow.record(cur).status = status::kC;
    }
    apply_flow_rows(s_.flow, given, cur, taken);
    return cur;
}

int32_t Library::pulluptabflow() {
    flow_table_window("PullUpTabFlow");
    return 0;
}

void Library::flow_table_window(const std::string& tag) {
    const int32_t rows = s_.flow.count();
    // The rows as the window opens with them; the list writes its final rows into `table`.
    OwnedStringArray shown(1, rows, 0, 12);
    build_flow_rows(s_.flow, shown);
    OwnedStringArray table = shown;

    static const int kPad[13] = {3, 7, 46, 2, 9, 8, 16, 10, 8, 12, 10, 10, 9};
    OwnedStringArray heads(0, 12), helps(0, 12);
    for (int c = 0; c < kFlowColumns; ++c) heads.set(c, 0, std::string(kFlowHeaders[size_t(c)]) + std::string(size_t(kPad[c]), ' '));
    const std::string valid_on_off = "\r\nValid:\r\n ON   OFF   blank";
    helps.set(4, 0, "Counter\r\nValid:\r\n numeric 0   to   9");
    helps.set(5, 0, "Compare from TabFlow\r\nValid:\r\n  >     <     =    \r\n\r\nCompare from DebugC\r\nValid:\r\nB");
    helps.set(9, 0, "Put WinMsg" + valid_on_off);
    helps.set(10, 0, "Put WinAtt/Ins" + valid_on_off);
    helps.set(11, 0, "Specif.WatchDog\r\nNew max: x>0\r\nDisable: D");
    helps.set(12, 0, "Put File Load" + valid_on_off);

    const std::string title = "Table Flow(" + tag + ")     Master[Counter=" + str_form(s_.master_counter) +
                              " : WatchDog=" + str_form(s_.dog_countdown) + "]";
    std::string layout = "-1:+0,s,s,,,s", edit = ",,,,m,m,,,,m,m,m,m";
    debug_virtlist_ctrl(title, table, heads, helps, layout, edit);

    // Only the cells the user changed go back. The table may have gone on while the window
    // was open (the client's calls, other threads): a cell that was merely shown would put
    // back a count or a countdown that is no longer true, and the count column shows only
    // four digits. The list may also leave its rows in another order: each row goes back to
    // its label's index, so no row's settings land on another label.
    OwnedStringArray changed(1, rows, 0, 12);
    std::vector<uint16_t> taken(size_t(rows) + 1, 0);
    for (int32_t i = 1; i <= rows; ++i) {
        int32_t target = s_.flow.find(table.get(i, 2));
        if (target < 1 || target > rows) target = i;
        for (int32_t c : kTakenColumns) {
            const std::string text = table.get(i, c);
            if (text == shown.get(target, c)) continue;
            changed.set(target, c, text);
            taken[size_t(target)] |= column_bit(c);
        }
    }
    apply_flow_rows(s_.flow, changed, rows, taken);
    s_.dog_countdown = s_.dog_limit;
}

int32_t Library::debug_virtlist_ctrl(const std::string& caption, StringArray& data, const StringArray& heads,
                                     const StringArray& helps, std::string& sort_spec, std::string& change_spec) {
    startup_check();
    WindowLook look{s_.config.vl_left, s_.config.vl_top, s_.config.vl_width, s_.config.vl_height, s_.config.font_name, s_.config.font_size & 0xFF};
    return qv::debug_virtlist_ctrl(gate_, s_.vl_direction, look, caption, data, heads, helps, sort_spec, change_spec);
}

int32_t Library::debug_virtlist_sort(int32_t column) {
    startup_check();
    // The data may have more columns than headers, and with no list open there is nothing to
    // reorder: the sort still runs on what there is and flips the direction switch.
    if (VirtualList* open = gate_.active_list()) {
        open->sort(column);
    } else {
        s_.vl_direction = s_.vl_direction == 0 ? -1 : 0;
    }
    return 0;
}

int32_t Library::windo_virtlist_ctrl(const std::string& caption, const StringArray& heads, int32_t last_col) {
    // Shows the list that is open, or an empty one, with the caller's headers.
    std::vector<std::string> headers;
    for (int32_t c = 0; c <= last_col && c <= heads.ubound(1); ++c) headers.push_back(heads.get(c).substr(0, 69));
    WindowLook look{s_.config.vl_left, s_.config.vl_top, s_.config.vl_width, s_.config.vl_height, s_.config.font_name, s_.config.font_size & 0xFF};
    VirtualList empty(s_.vl_direction);
    VirtualList& model = gate_.active_list() ? *gate_.active_list() : empty;
    int32_t r = gate_.virtual_list(model, caption + std::string(20, ' ') + "Esc=End", headers, look);
    if (r == 0) gate_.message_box("Error to create Dialog", "Function DebugVirtListCtrl");
    return r;
}

// ---- Attention, Insert and Flow Access windows ------------------------------------------

int32_t Library::windo_attention(const std::string& text, const std::string& title) {
    // The window sets the handle while it is open; -1 left in place means it never opened.
    s_.attention_handle = -1;
    int32_t r = gate_.attention(text, title, dialog_look(), s_.attention_handle);
    if (s_.attention_handle == -1) {
        s_.attention_handle = 0;
        see_message_box("Error to open WinAttention", "");
        return 0;
    }
    return r;
}

int32_t Library::windo_flow_access() {
    if (s_.flow_access_handle != 0) return 0;
    WindowLook look = dialog_look();
    int32_t h = ui_.open_flow_access(look);
    if (h == 0) {
        see_message_box("Error to open WindoFlowAccess", "");
        return 0;
    }
    s_.flow_access_handle = h;
    return 0;
}

void Library::on_attention_flow_table() {
    if (attention_guard_) return;
    attention_guard_ = true;
    flow_table_window("Attention");
    attention_guard_ = false;
}

void Library::on_insert_flow_table() {
    if (insert_guard_) return;
    insert_guard_ = true;
    flow_table_window("VariableInsert");
    insert_guard_ = false;
}

int32_t Library::windo_insert(const std::string& text, const std::string& title) {
    // The window edits a copy: a trace call that the client makes while the window is open
    // (its own window procedures still run) may fill the shared text with its own value.
    std::string value = s_.insert_text;
    int32_t h = gate_.insert(text, title, dialog_look(), value, s_.insert_handle);
    if (h == 0) {
        s_.insert_handle = 0;
        see_message_box("Error to open WindoInsert", "");
        return 0;
    }
    s_.insert_text = std::move(value);
    return h;
}

void Library::on_flow_access_table() { s_.flow_table_request = 1; }

void Library::on_flow_access_master_dog() {
    const std::string prompt =
        "Now:" + str_form(s_.dog_limit) + "\r\nD:disable\r\nx>0: new Master Watch Dog";
    std::string answer = remove_blanks(ui_.input_box("Master Watch Dog", prompt, str_form(s_.dog_limit)));
    long double n = number_of(answer);
    if ((!answer.empty() && (answer[0] == 'D' || answer[0] == 'd')) || n < 0) {
        s_.dog_limit = -1;
        s_.dog_disabled = 1;
    } else if (n > 0) {
        s_.dog_limit = round_to_i32(n);
    }
}

void Library::on_flow_access_destroyed() { s_.flow_access_handle = 0; }

// ---- post-call and insert decisions ------------------------------------------------------

void Library::open_requested_windows() {
    if (s_.flow_access_state == 1) {
        windo_flow_access();
        s_.flow_access_state = 2;
    }
    if (s_.flow_table_request) {
        // Cleared first, so that a click during the window asks for the next call.
        s_.flow_table_request = 0;
        flow_table_window("FlowAccess");
    }
}

void Library::watchdog_step(int32_t row, bool window_opened) {
    qv::watchdog_step(s_.flow, row, MasterDog{s_.dog_limit, s_.dog_countdown, s_.dog_disabled}, window_opened,
                      [this](const std::string& tag) { flow_table_window(tag); });
}

int32_t Library::post_call(int32_t row, const StopText& t) {
    open_requested_windows();
    const bool stop = attention_stop(s_.flow.record(row).attention);
    const int32_t result = stop ? windo_attention(t.text(), std::string(t.title)) : 0;
    watchdog_step(row, stop);
    return result;
}

int32_t Library::insert_decision(int32_t row, const StopText& t) {
    open_requested_windows();
    const bool open = insert_wanted(s_.flow.record(row).attention);
    const int32_t result = open ? windo_insert(t.text(), std::string(t.title)) : 0;
    watchdog_step(row, open);
    return result;
}

}  // namespace qv
