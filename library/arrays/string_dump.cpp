// DEBUGAS: header, the line-filling rule with its indentations, TRADHEX on every element line.
#include "arrays/string_dump.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "arrays/descriptor.h"
#include "arrays/dump_shape.h"
#include "core/client_numbers.h"
#include "core/debug_call.h"
#include "core/text_forms.h"

namespace qv {

namespace {

constexpr uint32_t kHandleSize = client_kind(ClientKind::kS).width;

// Entries placed whole into a pending text; an entry that does not fit starts a new line,
// indented after the "[" of the line it follows.
class FilledLines : public PendingLines {
public:
    FilledLines(std::vector<std::string>& lines, size_t width, size_t bracket_from)
        : PendingLines(lines, width, bracket_from, 8) {}

    void place(std::string_view subscript, std::string_view text) {
        const size_t length = 1 + subscript.size() + 2 + text.size() + 3;
        // An entry too long for any line goes where it is, on an empty pending text: no empty
        // line before it.
        if (pending_.size() + length > width_ && !pending_.empty()) {
            const size_t bracket = pending_.find('[', bracket_from_);
            const size_t q = bracket == std::string::npos ? 0 : bracket + 1;
            emit();
            pending_.assign(q > 15 ? 15 : q >= 3 ? q - 1 : 7, ' ');
        }
        pending_ += '[';
        pending_ += subscript;
        pending_ += "]:";
        pending_ += text;
        pending_ += "   ";
    }

    void emit() {
        // Most lines hold no control character: the pending text itself becomes the line,
        // without a copy through TRADHEX.
        if (!has_control_chars(pending_)) {
            pending_ += "\r\n";
            lines_.push_back(std::move(pending_));
            pending_ = std::string();
            pending_.reserve(width_ + 8);
            return;
        }
        std::string line;
        line.reserve(pending_.size() + 2);
        append_tradhex(line, pending_);
        line += "\r\n";
        lines_.push_back(std::move(line));
        pending_.clear();
    }
};

}  // namespace

int32_t debug_array_string(Library& lib, std::string& options, const std::string& label,
                           std::span<const uint8_t> descriptor, std::span<const uint8_t> data,
                           const VariantValue& range, const StringHandleReader& read) {
    DebugCall call(lib, options, label, export_entry(ExportId::DEBUGAS));
    if (call.label_empty()) return call.fail_label();

    const ArrayDescriptor d = decode_descriptor(descriptor);
    DumpShape shape;
    if (!settle_dump_shape(d, ProbeRule::string, range, shape))
        return call.fail(label + ":[error] : Dimension invalid", "Label:" + label, label + "DebugAS Attention error");

    // Handles are followed only in an array of handles, and only those the descriptor covers.
    const bool handles = d.holds_string_handles();
    const uint64_t available = std::min<uint64_t>(data.size(), d.data_bytes());
    std::vector<std::string>& lines = call.lines();
    lines.reserve(expected_lines(shape, available / kHandleSize, 3));
    std::string header = label + " : [" + call.counters() + " ] : ";
    append_windows_text(header, shape);
    header += "\r\n";
    lines.push_back(std::move(header));

    FilledLines out(lines, size_t(lib.windows().message.line_width()), shape.dimensions == 1 ? 1 : 2);
    // No sound array shows more elements than it holds handles.
    uint64_t budget = available / kHandleSize;
    const auto element = [&](std::span<const int32_t> subscripts) {
        const std::optional<uint64_t> index = d.element_index(subscripts);
        if (budget == 0 || !index || *index * kHandleSize + kHandleSize > available) return false;
        --budget;
        const uint32_t handle = uint32_t(little_endian_value(data.subspan(size_t(*index * kHandleSize), kHandleSize)));
        char sub[12];
        const auto r = std::to_chars(sub, sub + sizeof sub, subscripts[0]);
        out.place(std::string_view(sub, size_t(r.ptr - sub)), handles && handle != 0 ? read(handle) : std::string_view());
        return true;
    };
    visit_windows(
        shape,
        [&](int32_t j, int32_t k) {
            start_dump_row(out.pending(), shape.window[0].from, j, shape.dimensions == 3 ? &k : nullptr);
        },
        element, [&] { out.emit(); });
    if (shape.dimensions == 1 && !out.pending().empty()) out.emit();

    call.set_normal_status();
    return call.finish(call.count());
}

}  // namespace qv
