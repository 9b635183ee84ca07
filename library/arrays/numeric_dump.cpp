// The numeric array dump: header, entries of the elements within the windows, rows of two- and
// three-dimensional arrays, and the wrap rule that cuts long runs of entries at a gap.
#include "arrays/numeric_dump.h"

#include <bit>
#include <charconv>
#include <vector>

#include "arrays/descriptor.h"
#include "arrays/dump_shape.h"
#include "core/client_numbers.h"
#include "core/debug_call.h"
#include "core/text_forms.h"

namespace qv {

namespace {

// The STR form without its leading blank.
void append_value(std::string& out, long double v) {
    const size_t at = out.size();
    append_str_form(out, v, 15);
    if (out[at] == ' ') out.erase(at, 1);
}

// Integers of up to 15 digits are their own STR form; longer ones are rounded to 15 digits.
constexpr int64_t kWholeDigits = 1000000000000000;  // 10^15

// Entries appended to a pending text; whenever it grows past the line width it is cut at the
// last gap of three blanks within the width, and the rest continues under the first entry.
// Each cut looks back from the width only, never at the text before it again.
class WrappedEntries : public PendingLines {
public:
    WrappedEntries(std::vector<std::string>& lines, size_t width, size_t bracket_from)
        : PendingLines(lines, width, bracket_from, 64) {}

    void wrap() {
        while (pending_.size() > width_ && width_ >= 3) {
            size_t run = width_ - 3;
            for (;; --run) {
                if (pending_[run] == ' ' && pending_[run + 1] == ' ' && pending_[run + 2] == ' ') break;
                if (run == 0) return;  // no gap to cut at: the text stays as it is
            }
            // The line keeps the first blank of the gap.
            std::string line;
            line.reserve(run + 3);
            line.append(pending_, 0, run + 1).append("\r\n");
            lines_.push_back(std::move(line));
            const size_t bracket = pending_.find('[', bracket_from_);
            const size_t indent = bracket != std::string::npos && bracket <= run ? bracket : 0;
            pending_.replace(0, run + 3, indent, ' ');
        }
    }

    void end_line() {
        std::string line;
        line.reserve(pending_.size() + 2);
        line.append(pending_).append("\r\n");
        lines_.push_back(std::move(line));
        pending_.clear();
    }
};

}  // namespace

void append_numeric_value(std::string& out, const ClientKindInfo& k, const uint8_t* bytes) {
    const std::span<const uint8_t> b(bytes, k.width);
    // Integers are written from the integer itself: cheaper, and exact up to 15 digits.
    if (k.storage == ClientStorage::kInteger) {
        if (!k.is_signed) {
            append_integer(out, little_endian_value(b));
            return;
        }
        if (const int64_t v = signed_little_endian_value(b); v > -kWholeDigits && v < kWholeDigits) {
            append_integer(out, v);
            return;
        }
    }
    append_value(out, client_value(k, b));
}

std::string numeric_value_text(ClientKind kind, std::span<const uint8_t> bytes) {
    const ClientKindInfo& k = client_kind(kind);
    if (!is_numeric(kind) || bytes.size() < k.width) return {};
    std::string out;
    append_numeric_value(out, k, bytes.data());
    return out;
}

int32_t debug_array_numeric(Library& lib, ClientKind kind, std::string& options, const std::string& label,
                            std::span<const uint8_t> descriptor, std::span<const uint8_t> data,
                            const VariantValue& range) {
    if (!is_numeric(kind)) return 0;
    const ClientKindInfo& element_kind = client_kind(kind);
    const size_t width = element_kind.width;
    const std::string name = std::string("DebugA") + numeric_array_letter(kind);
    DebugCall call(lib, options, label, array_export(kind));
    if (call.label_empty()) return call.fail_label();

    const ArrayDescriptor d = decode_descriptor(descriptor);
    DumpShape shape;
    // No dimension to dump (not dimensioned, a first dimension 0 TO 0, more than three) is
    // reported as a range error: there is no data block to read.
    if (!settle_dump_shape(d, ProbeRule::numeric, range, shape) || shape.dimensions == 0)
        return call.fail(label + ":[error] : " + name + " Dimension invalid", "Label:" + label,
                         label + " Attention error");

    // Only what the descriptor says the array holds, and only what the client let us see of it.
    const uint64_t available = std::min<uint64_t>(data.size(), d.data_bytes());
    std::vector<std::string>& lines = call.lines();
    lines.reserve(expected_lines(shape, available / width, 4));
    std::string header = label + ": [" + call.counters() + " ] : ";
    append_windows_text(header, shape);
    header += "\r\n";
    lines.push_back(std::move(header));

    WrappedEntries out(lines, size_t(lib.windows().message.line_width()), shape.dimensions == 1 ? 1 : 2);
    std::string& pending = out.pending();
    // No sound array shows more elements than its data holds: a descriptor whose strides or
    // bounds say otherwise ends there.
    uint64_t budget = available / width;
    const auto element = [&](std::span<const int32_t> subscripts) {
        const std::optional<uint64_t> index = d.element_index(subscripts);
        if (budget == 0 || !index || *index * width + width > available) return false;
        --budget;
        pending += '[';
        append_integer(pending, subscripts[0]);
        pending += "]:";
        append_numeric_value(pending, element_kind, data.data() + *index * width);
        pending += "   ";
        out.wrap();
        return true;
    };
    visit_windows(
        shape,
        [&](int32_t j, int32_t kk) { start_dump_row(pending, shape.window[0].from, j, shape.dimensions == 3 ? &kk : nullptr); },
        element, [&] { out.end_line(); });
    if (shape.dimensions == 1 && !pending.empty()) out.end_line();

    call.set_normal_status();
    return call.finish(call.count());
}

}  // namespace qv
