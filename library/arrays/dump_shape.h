// What both array dumps settle before they read an element: the dimension count, each
// dimension's bounds and window, and the header text that shows them.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "arrays/descriptor.h"
#include "arrays/range_list.h"
#include "core/variant.h"

namespace qv {

// The dumps handle at most this many dimensions.
inline constexpr int kMaxDumpDimensions = 3;

struct DumpShape {
    int dimensions = 0;  // 0 to 3, from the dimension probe
    std::array<int32_t, kMaxDumpDimensions> lower{}, upper{};
    std::array<DimensionWindow, kMaxDumpDimensions> window{};
};

// Probes the dimensions with the rule, parses the range list and resolves one window per
// dimension. False when the list is invalid or its field count differs from the dimension
// count (the range error of the dumps).
bool settle_dump_shape(const ArrayDescriptor& d, ProbeRule rule, const VariantValue& range, DumpShape& shape);

// Room for the lines of a dump that shows at most `elements` elements, `per_line` of them to a
// line at least, in rows: what the list of lines may reserve (within reason).
size_t expected_lines(const DumpShape& shape, uint64_t elements, uint64_t per_line);

// The windows and the bounds as the headers show them: "( 6 TO 7 , 6 TO 8 ) / ( 4 TO 7 , 4 TO 8 )".
// Nothing for 0 dimensions.
void append_windows_text(std::string& out, const DumpShape& shape);

}  // namespace qv
