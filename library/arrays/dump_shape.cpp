// Settling a dump's shape, and the texts both array dumps write the same way.
#include "arrays/dump_shape.h"

#include <algorithm>
#include <charconv>

#include "core/text_forms.h"

namespace qv {

bool settle_dump_shape(const ArrayDescriptor& d, ProbeRule rule, const VariantValue& range, DumpShape& shape) {
    // The shape is reset first, so a false return leaves it at its defaults.
    shape = DumpShape{};
    // The probe gives at most 3, which fits the three entries of the shape's arrays.
    shape.dimensions = dimension_probe(d, rule);
    RangeList list = parse_range_list(range);
    if (!check_dimension_count(list, shape.dimensions)) return false;
    for (int k = 0; k < shape.dimensions; ++k) {
        const size_t i = size_t(k);
        shape.lower[i] = d.lbound(k + 1);
        shape.upper[i] = d.ubound(k + 1);
        // Without a field list, each dimension is resolved from a default field.
        const RangeField requested = list.kind == RangeList::Kind::list ? list.fields[i] : RangeField{};
        shape.window[i] = resolve_window(requested, shape.lower[i], shape.upper[i]);
    }
    return true;
}

size_t expected_lines(const DumpShape& shape, uint64_t elements, uint64_t per_line) {
    uint64_t shown = 1, rows = 1;
    for (int k = 0; k < shape.dimensions; ++k) {
        const DimensionWindow& w = shape.window[size_t(k)];
        const uint64_t n = w.to >= w.from ? uint64_t(int64_t(w.to) - w.from + 1) : 0;
        // Both products are capped at `elements`; `rows` counts only the windows from the second
        // one on. Windows 6..7 and 6..8 give shown 6 and rows 3, and with per_line 4 the result is
        // 2 + 3 + 1 = 6; per_line must not be 0, since it divides.
        shown = std::min(shown * n, elements);
        if (k > 0) rows = std::min(rows * n, elements);
    }
    constexpr uint64_t kMostReserved = 1 << 20;
    return size_t(std::min(2 + rows + shown / per_line, kMostReserved));
}

void append_windows_text(std::string& out, const DumpShape& shape) {
    if (shape.dimensions == 0) return;
    // One formatter serves both the windows and the bounds; str_form's leading blank produces " 6
    // TO 7".
    const auto pairs = [&](auto from, auto to) {
        for (int k = 0; k < shape.dimensions; ++k) {
            if (k > 0) out += " ,";
            out += str_form(from(size_t(k)));
            out += " TO";
            out += str_form(to(size_t(k)));
        }
    };
    out += '(';
    pairs([&](size_t k) { return shape.window[k].from; }, [&](size_t k) { return shape.window[k].to; });
    out += " ) / (";
    pairs([&](size_t k) { return shape.lower[k]; }, [&](size_t k) { return shape.upper[k]; });
    out += " )";
}

void append_integer(std::string& out, int64_t v) {
    char buf[24];
    // 24 bytes hold any int64 in decimal, sign included.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void start_dump_row(std::string& out, int32_t from, int32_t j, const int32_t* k) {
    // assign replaces whatever the line held: from 6, j 7 and k 2 give "([6],7,2)   ".
    out.assign("([");
    append_integer(out, from);
    out += "],";
    append_integer(out, j);
    if (k) {
        out += ',';
        append_integer(out, *k);
    }
    out += ")   ";
}

}  // namespace qv
