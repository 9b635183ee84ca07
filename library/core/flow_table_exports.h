// The flow-table exports GETTABFLOW, SETTABFLOW and PULLUPTABFLOW, and the Flow Table window.
#pragma once
#include <cstdint>
#include <string>

#include "arrays/string_array.h"

namespace qv {

class Library;

// What GETTABFLOW leaves in its mode argument.
enum GetTabFlowMode : int32_t {
    kTabFlowNotFound = -1,  // no row has the label asked for
    kTabFlowTooSmall = -2,  // the table has fewer rows than the flow table (result: -rows)
    kTabFlowEmpty = -3,     // no label is registered yet
    kTabFlowOneRow = -4,    // the label's row is in row 1 (result: its index)
    kTabFlowAllRows = -5,   // every row is in the table (result: their number)
};
// The mode a client asks for to get the rows latest sequence number first.
constexpr int32_t kTabFlowLatestFirst = 2;

// GETTABFLOW: the row of the label in row 1 column 2 of `table` (columns 0..12), or every row
// when that is blank; `mode` in: the order of every row, out: what was done (GetTabFlowMode).
int32_t gettabflow(Library& lib, StringArray& table, int32_t& mode);
// SETTABFLOW: registers the label of row 1 and applies the columns the client gave; its row.
int32_t settabflow(Library& lib, StringArray& table);
// PULLUPTABFLOW: the Flow Table window; 0.
int32_t pulluptabflow(Library& lib);
// The Flow Table window, `tag` naming in its title what opened it; the cells the user changed
// go back into the flow table, and the master watchdog starts again.
void flow_table_window(Library& lib, const std::string& tag);

}  // namespace qv
