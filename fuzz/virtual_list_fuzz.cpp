// The virtual list: sort and change specifications, header and data shapes, and what a person
// does in the window (header clicks, cell edits). Without edits the caller's rows come back as
// the same rows, only reordered.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "arrays/virtual_list.h"
#include "fuzz_check.h"
#include "scripted_ui.h"

namespace {

// Each cell is followed by \x01, so the split between cells stays visible: "a","b" gives
// "a\x01b\x01" while "ab","" gives "ab\x01\x01". Sorting the rows makes the comparison ignore
// their order.
std::vector<std::string> rows_of(const qv::OwnedStringArray& a) {
    std::vector<std::string> rows;
    for (int64_t r = a.lbound(1); r <= a.ubound(1); ++r) {
        std::string row;
        for (int64_t c = a.lbound(2); c <= a.ubound(2); ++c) row += a.get(int32_t(r), int32_t(c)) + '\x01';
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // In one input of eight the header array starts at 1 instead of 0. An upper bound of -1 gives
    // an empty header array.
    const int32_t head_lb = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? 1 : 0;
    const int32_t head_ub = in.ConsumeIntegralInRange<int32_t>(-1, 6);
    // In one input of eight the help texts run one column past the headers.
    const int32_t help_ub = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? head_ub + 1 : head_ub;
    qv::OwnedStringArray heads(head_lb, head_ub), helps(head_lb, help_ub);
    for (int32_t c = head_lb; c <= head_ub; ++c) heads.set(c, 0, in.ConsumeRandomLengthString(80));
    for (int32_t c = head_lb; c <= help_ub; ++c) helps.set(c, 0, in.ConsumeRandomLengthString(8));

    const int32_t row_lb = in.ConsumeIntegralInRange<int32_t>(-3, 3);
    const int32_t rows = in.ConsumeIntegralInRange<int32_t>(0, 24);
    const int32_t col_lb = in.ConsumeIntegralInRange<int32_t>(-2, 2);
    const int32_t cols = in.ConsumeIntegralInRange<int32_t>(0, 7);
    const bool tabs = in.ConsumeBool();  // cells holding tabs shift their row on write-back
    // With rows or cols at 0 the upper bound is one below the lower bound, which gives an empty
    // dimension.
    qv::OwnedStringArray table(row_lb, row_lb + rows - 1, col_lb, col_lb + cols - 1);
    for (int32_t r = row_lb; r < row_lb + rows; ++r)
        for (int32_t c = col_lb; c < col_lb + cols; ++c) {
            std::string cell = in.ConsumeRandomLengthString(12);
            // Without tabs no cell can shift its row on write-back, which the final check relies
            // on.
            if (!tabs) std::replace(cell.begin(), cell.end(), '\t', ' ');
            table.set(r, c, cell);
        }
    const std::vector<std::string> before = rows_of(table);

    std::string sort_spec = in.ConsumeRandomLengthString(40);
    std::string change_spec = in.ConsumeRandomLengthString(40);
    int32_t direction = in.ConsumeIntegral<int32_t>();
    const bool edits = in.ConsumeBool();

    qv::test::ScriptedUi ui;
    // In one run of sixteen the UI reports version 4.0, to take the older-control path.
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0) ui.comctl_version = 4.0L;
    // The callback draws from the same provider as the setup, so one input decides both the data
    // and the clicks and edits. It runs when the list is shown.
    ui.on_list = [&](qv::VirtualList& list, qv::test::ScriptedUi::ListShown&) {
        for (int step = in.ConsumeIntegralInRange<int>(0, 8); step > 0; --step) {
            // The item and column ranges reach one beyond each end, so out-of-range requests are
            // fuzzed.
            const int32_t item = in.ConsumeIntegralInRange<int32_t>(-1, list.row_count());
            const int32_t col = in.ConsumeIntegralInRange<int32_t>(-1, list.column_count() + 1);
            switch (in.ConsumeIntegralInRange<int>(0, 3)) {
                case 0:
                    if (list.sortable(col)) list.sort(col);
                    break;
                case 1:
                    QV_FUZZ_CHECK(list.cell_text(item, col).size() <= 127);
                    break;
                case 2:
                    // An edit request is always made, but a cell is written only when edits are
                    // on, because edits would break the row-preservation check.
                    if (auto request = list.edit_request(item, col); request && edits)
                        list.set_cell(item, col, in.ConsumeRandomLengthString(12));
                    break;
                default:
                    list.sort(col);  // the sort export reaches every column
                    break;
            }
        }
    };
    qv::WindowLook look;
    qv::debug_virtlist_ctrl(ui, direction, look, "fuzz", table, heads, helps, sort_spec, change_spec);
    // Sorting may reorder rows but must not change what any row holds.
    if (!tabs && !edits) QV_FUZZ_CHECK(rows_of(table) == before);
    return 0;
}
