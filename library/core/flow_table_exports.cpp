// The flow-table exports GETTABFLOW, SETTABFLOW and PULLUPTABFLOW, and the Flow Table window.
#include "core/flow_table_exports.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "core/flow_bits.h"
#include "core/library.h"
#include "core/message.h"
#include "core/text_forms.h"
#include "core/window_exports.h"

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

int32_t gettabflow(Library& lib, StringArray& table, int32_t& mode) {
    FlowTable& flow = lib.flow();
    if (!table.dimensioned() || table.ubound(2) != kLastFlowColumn) {
        std::string opts;
        debugl(lib, opts, "GetTabFlow_err_subscript", "Error in subscript of GetTabFlow");
        mode = 0;
        return 0;
    }
    count_up(lib.counters().master_counter);
    const std::string key = upper(tradhex(table.get(1, kColLabel)));
    const int32_t rows = flow.count();
    if (rows == 0) {
        mode = kTabFlowEmpty;
        return 0;
    }
    if (remove_blanks(key).empty()) {
        if (table.ubound(1) < rows) {
            mode = kTabFlowTooSmall;
            return -rows;
        }
        // Row k of the table gets row order[k - 1] of the flow table, built straight into it.
        std::vector<int32_t> order(static_cast<size_t>(rows));
        std::iota(order.begin(), order.end(), 1);
        if (mode == kTabFlowLatestFirst) {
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
                const std::string text = sequence_text(flow.record(i));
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
            if (k + 2 * kAhead < order.size()) flow.prefetch_row(order[k + 2 * kAhead]);
            if (k + kAhead < order.size()) flow.prefetch_label_text(order[k + kAhead]);
            build_flow_row(flow, order[k], table, int32_t(k + 1), kColSequence);
        }
        mode = kTabFlowAllRows;
        return rows;
    }
    for (int32_t i = 1; i <= rows; ++i) {
        if (upper(flow.label(i)) == key) {
            build_flow_row(flow, i, table, 1, kColSequence);
            mode = kTabFlowOneRow;
            return i;
        }
    }
    mode = kTabFlowNotFound;
    return 0;
}

int32_t settabflow(Library& lib, StringArray& table) {
    lib.startup_check();
    FlowTable& flow = lib.flow();
    std::string opts;
    if (!table.dimensioned() || table.ubound(2) != kLastFlowColumn) {
        debugl(lib, opts, "SetTabFlow_err_subscript", "Error in subscript of SetTabFlow");
        return 0;
    }
    const std::string label = table.get(1, kColLabel);
    if (remove_blanks(label).empty()) {
        debugl(lib, opts, "SetTabFlow_err_label", " Must be: Label different of  ( NULL   or   only Space )");
        return 0;
    }
    count_up(lib.counters().master_counter);
    // The count the label had before this call: its registration here is undone unless the
    // client gives a count (a new label's row starts from 0).
    std::string converted;
    const int32_t known = flow.count() == 0 ? 0 : flow.find(flow_key(label, converted));
    const int32_t count_before = known ? flow.record(known).count : 0;
    const int32_t cur = lib.register_call(opts, label);
    flow.record(cur).count = count_before;
    // Only what the client passes is applied; the rest of the row, and every other row, stays
    // as the live table has it.
    OwnedStringArray given(cur, cur, 0, kLastFlowColumn);
    std::vector<uint16_t> taken(size_t(cur) + 1, 0);
    for (int32_t c : kTakenColumns) {
        std::string text = table.get(1, c);
        // A column counts as given when it holds more than blanks; an operator cell of NUL
        // bytes is the never-written operator field that GETTABFLOW handed out.
        if (c == kColCompare ? blank_or_nul(text) : remove_blanks(text).empty()) continue;
        if (c == kColCount || c == kColWatchDog) text = cut_last("        " + text, 9);
        given.set(cur, c, text);
        taken[size_t(cur)] |= column_bit(c);
        if (c == kColCompare) flow.record(cur).status = status::kC;
    }
    apply_flow_rows(flow, given, cur, taken);
    return cur;
}

int32_t pulluptabflow(Library& lib) {
    flow_table_window(lib, "PullUpTabFlow");
    return 0;
}

void flow_table_window(Library& lib, const std::string& tag) {
    FlowTable& flow = lib.flow();
    Counters& counters = lib.counters();
    const int32_t rows = flow.count();
    // The rows as the window opens with them; the list writes its final rows into `table`.
    OwnedStringArray shown(1, rows, 0, kLastFlowColumn);
    build_flow_rows(flow, shown);
    OwnedStringArray table = shown;

    static const int kPad[kFlowColumns] = {3, 7, 46, 2, 9, 8, 16, 10, 8, 12, 10, 10, 9};
    OwnedStringArray heads(0, kLastFlowColumn), helps(0, kLastFlowColumn);
    for (int c = 0; c < kFlowColumns; ++c) heads.set(c, 0, std::string(kFlowHeaders[size_t(c)]) + std::string(size_t(kPad[c]), ' '));
    const std::string valid_on_off = "\r\nValid:\r\n ON   OFF   blank";
    helps.set(kColCount, 0, "Counter\r\nValid:\r\n numeric 0   to   9");
    helps.set(kColCompare, 0, "Compare from TabFlow\r\nValid:\r\n  >     <     =    \r\n\r\nCompare from DebugC\r\nValid:\r\nB");
    helps.set(kColPutMsg, 0, "Put WinMsg" + valid_on_off);
    helps.set(kColPutStop, 0, "Put WinAtt/Ins" + valid_on_off);
    helps.set(kColWatchDog, 0, "Specif.WatchDog\r\nNew max: x>0\r\nDisable: D");
    helps.set(kColPutFile, 0, "Put File Load" + valid_on_off);

    const std::string title = "Table Flow(" + tag + ")     Master[Counter=" + str_form(counters.master_counter) +
                              " : WatchDog=" + str_form(counters.dog_countdown) + "]";
    std::string layout = "-1:+0,s,s,,,s", edit = ",,,,m,m,,,,m,m,m,m";
    debug_virtlist_ctrl(lib, title, table, heads, helps, layout, edit);

    // Only the cells the user changed go back. The table may have gone on while the window
    // was open (the client's calls, other threads): a cell that was merely shown would put
    // back a count or a countdown that is no longer true, and the count column shows only
    // four digits. The list may also leave its rows in another order: each row goes back to
    // its label's index, so no row's settings land on another label.
    OwnedStringArray changed(1, rows, 0, kLastFlowColumn);
    std::vector<uint16_t> taken(size_t(rows) + 1, 0);
    for (int32_t i = 1; i <= rows; ++i) {
        int32_t target = flow.find(table.get(i, kColLabel));
        if (target < 1 || target > rows) target = i;
        for (int32_t c : kTakenColumns) {
            const std::string text = table.get(i, c);
            if (text == shown.get(target, c)) continue;
            changed.set(target, c, text);
            taken[size_t(target)] |= column_bit(c);
        }
    }
    apply_flow_rows(flow, changed, rows, taken);
    counters.dog_countdown = counters.dog_limit;
}

}  // namespace qv
