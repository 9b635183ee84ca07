// What both array dumps settle before they read an element: the dimension count, each
// dimension's bounds and window, and the header text that shows them.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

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

// Visits the elements within the windows in memory order (the first subscript fastest):
// element(subscripts) for each, where a false answer ends the visit; in two and three
// dimensions row_start(j, k) before the elements of each row (k is 0 for two dimensions) and
// row_end() after them. Nothing is visited when a window is empty (a dimension whose upper
// bound lies below its lower bound).
template <class RowStart, class Element, class RowEnd>
void visit_windows(const DumpShape& shape, RowStart&& row_start, Element&& element, RowEnd&& row_end) {
    const int dims = shape.dimensions;
    for (int k = 0; k < dims; ++k)
        if (shape.window[size_t(k)].to < shape.window[size_t(k)].from) return;
    const DimensionWindow& w1 = shape.window[0];
    int32_t s[kMaxDumpDimensions] = {};
    const std::span<const int32_t> subscripts(s, size_t(dims));
    if (dims == 1) {
        for (int64_t i = w1.from; i <= w1.to; ++i) {
            s[0] = int32_t(i);
            if (!element(subscripts)) return;
        }
        return;
    }
    const DimensionWindow w2 = shape.window[1];
    const DimensionWindow w3 = dims == 3 ? shape.window[2] : DimensionWindow{0, 0};
    for (int64_t k = w3.from; k <= w3.to; ++k) {
        for (int64_t j = w2.from; j <= w2.to; ++j) {
            s[1] = int32_t(j);
            s[2] = int32_t(k);
            row_start(int32_t(j), int32_t(k));
            bool more = true;
            for (int64_t i = w1.from; i <= w1.to && more; ++i) {
                s[0] = int32_t(i);
                more = element(subscripts);
            }
            row_end();
            if (!more) return;
        }
    }
}

// Room for the lines of a dump that shows at most `elements` elements, `per_line` of them to a
// line at least, in rows: what the list of lines may reserve (within reason).
size_t expected_lines(const DumpShape& shape, uint64_t elements, uint64_t per_line);

// The windows and the bounds as the headers show them: "( 6 TO 7 , 6 TO 8 ) / ( 4 TO 7 , 4 TO 8 )".
// Nothing for 0 dimensions.
void append_windows_text(std::string& out, const DumpShape& shape);

// The decimal digits of `v` appended to `out`.
void append_integer(std::string& out, int64_t v);
// The prefix of a row of a two- or three-dimensional dump: "([from],j)   ", or "([from],j,k)   "
// where `k` is given.
void start_dump_row(std::string& out, int32_t from, int32_t j, const int32_t* k);

// The lines of a dump and the text of the line being filled; the two dumps fill it by rules of
// their own. `bracket_from` is the 0-based position from which the "[" a continuation line is
// indented under is looked for.
class PendingLines {
public:
    PendingLines(std::vector<std::string>& lines, size_t width, size_t bracket_from, size_t spare)
        : lines_(lines), width_(width), bracket_from_(bracket_from) {
        pending_.reserve(width + spare);
    }
    std::string& pending() { return pending_; }

protected:
    std::vector<std::string>& lines_;
    std::string pending_;
    size_t width_;
    size_t bracket_from_;
};

}  // namespace qv
