// DEBUGT: header, bracketed Start and End blocks for the sub-types, one line per member.
#include "types/type_dump.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/client_numbers.h"
#include "core/debug_call.h"
#include "core/text_forms.h"
#include "values/memory_dump.h"

namespace qv {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

constexpr std::string_view kMsgAddressNull = "Address of the variable is NULL";
constexpr std::string_view kMsgNotReadable = "Memory of the variable not readable for all TypeElems; readable bytes =";

// A whole number with "," between groups of three digits: what the mask "," gives for an
// integer, without the general (exact decimal expansion) path.
std::string integer_text(bool negative, uint64_t magnitude) {
    const std::string digits = std::to_string(magnitude);
    std::string out = negative ? "-" : "";
    out.reserve(out.size() + digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
std::string signed_text(int64_t v) {
    return integer_text(v < 0, v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v));
}

// A scaled 64-bit integer written with `places` decimals from the integer itself, so that a
// currency value never suffers a binary rounding; same form as the grouped masks give.
std::string scaled_integer_text(int64_t n, int places) {
    const bool negative = n < 0;
    const uint64_t a = negative ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    uint64_t scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    const uint64_t whole = a / scale;
    std::string frac = std::to_string(a % scale);
    frac.insert(0, size_t(places) - frac.size(), '0');
    std::string out = negative ? "-" : "";
    if (!(negative && whole == 0)) out += integer_text(false, whole);
    return out + "." + frac;
}

// The last `bits` binary digits of v, "." between groups of four counted from the right.
std::string bits_text(uint64_t v, int bits) {
    std::string out;
    out.reserve(size_t(bits + bits / 4));
    for (int i = bits - 1; i >= 0; --i) {
        out += ((v >> i) & 1) ? '1' : '0';
        if (i > 0 && i % 4 == 0) out += '.';
    }
    return out;
}

std::string size_part(int64_t v, std::string_view tail) {
    if (v <= 255) return hex_upper(uint64_t(v), 2) + std::string(tail);
    if (v <= 65535) return hex_upper(uint64_t(v), 4) + std::string(tail);
    return {};
}

std::string subtype_title(const KeySubType& st, size_t number) {
    return st.name.empty() ? "SubType" + str_form(static_cast<long double>(number)) : st.name;
}

// The list of message lines, 1-based. Writing a line past the end grows the list, so the
// Start and End lines that stand between the room checks are never lost.
class LineList {
public:
    explicit LineList(size_t n) : lines_(n) {}
    std::string& at(size_t i) {
        if (i > lines_.size()) lines_.resize(i);
        return lines_[i - 1];
    }
    size_t size() const { return lines_.size(); }
    void enlarge(size_t n) { lines_.resize(lines_.size() + n); }
    std::vector<std::string> take() { return std::move(lines_); }

private:
    std::vector<std::string> lines_;
};

}  // namespace

std::string element_value_text(ClientKind kind, std::span<const uint8_t> b, bool binary) {
    std::string out;
    append_element_value(out, kind, b, binary);
    return out;
}

void append_element_value(std::string& out, ClientKind kind, std::span<const uint8_t> b, bool binary) {
    for (uint8_t x : b) out += kHexDigits[x >> 4], out += kHexDigits[x & 0xF];
    out += " <> ";
    for (size_t i = b.size(); i-- > 0;) out += kHexDigits[b[i] >> 4], out += kHexDigits[b[i] & 0xF];
    out += " h = ";

    const ClientKindInfo& k = client_kind(kind);
    const uint64_t raw = k.storage == ClientStorage::kExtended ? 0 : little_endian_value(b);
    int bits = 0;  // the integers up to 32 bits show their bits on request
    switch (k.storage) {
        case ClientStorage::kInteger:
            if (k.width == 8) {
                out += signed_text(int64_t(raw)) + " d";
                break;
            }
            out += k.is_signed ? signed_text(signed_little_endian_value(b)) : integer_text(false, raw);
            bits = 8 * k.width;
            break;
        case ClientStorage::kSingle:
            out += grouped(std::bit_cast<float>(uint32_t(raw)), ",.########") + " d";
            break;
        case ClientStorage::kDouble:
            out += grouped(std::bit_cast<double>(raw), ",.################") + " d";
            break;
        case ClientStorage::kExtended: out += grouped(extended_value(b), ",.##################") + " d"; break;
        case ClientStorage::kScaled: {
            int places = 0;  // as many decimals as the scale has zeros
            for (int32_t s = k.scale; s > 1; s /= 10) ++places;
            out += scaled_integer_text(int64_t(raw), places) + " d";
            break;
        }
        case ClientStorage::kString: break;
    }
    if (binary && bits > 0) out.append(" d = ").append(bits_text(raw, bits)).append(" b");
}

std::vector<std::string> type_dump_lines(std::string_view label, std::string_view counters, uint32_t address,
                                         int32_t size, const ParsedKey& key, std::span<const uint8_t> data,
                                         int32_t line_width, bool line_ends) {
    const size_t fields = key.fields.size();
    LineList list(fields + 15);
    list.at(1) = std::string(label) + ": [" + std::string(counters) + " ] : [Adrs: " + hex_upper(address, 8) +
                 "h=" + grouped(static_cast<long double>(address), " ,") + "d] : Leng[Type:" +
                 size_part(size, "h =") + grouped(static_cast<long double>(size), ",") + "d   TypeElems:" +
                 size_part(key.sum, "h=") + grouped(static_cast<long double>(key.sum), " ,") + "d]";
    size_t index = 2;
    uint32_t current = address;  // client addresses wrap round like the client's own DWORD
    size_t position = 0;         // 0-based offset into data
    size_t next_subtype = 0;
    std::vector<size_t> open;    // sub-types containing the field, innermost last
    const size_t w = line_width > 0 ? size_t(line_width) : 0;
    // Lines before the line index are complete once a field is done: they get their line end
    // while still in the cache, not in a second pass over a list that may be megabytes long.
    size_t ended = 1;
    auto end_lines = [&] {
        if (!line_ends) return;
        for (; ended < index; ++ended) {
            std::string& l = list.at(ended);
            if (!l.empty()) l += "\r\n";
        }
    };

    for (size_t f = 1; f <= fields; ++f) {
        const KeyField& field = key.fields[f - 1];
        while (next_subtype < key.subtypes.size() && size_t(key.subtypes[next_subtype].first) == f) {
            const KeySubType& st = key.subtypes[next_subtype];
            std::string line = std::string(size_t(st.depth), '+') + "Start " + subtype_title(st, next_subtype + 1) +
                               " : [" + hex_upper(current, 8) + "]  [Length SubType: ";
            if (st.length <= 255)
                line += hex_upper(uint64_t(st.length), 3) + " h =" + str_form(static_cast<long double>(st.length)) + " d ]";
            else if (st.length <= 65535)
                line += hex_upper(uint64_t(st.length), 5) + " h =" + str_form(static_cast<long double>(st.length)) + " d ]";
            list.at(index++) = std::move(line);
            open.push_back(next_subtype++);
        }

        // A field outside every sub-type has neither the "+" marks nor its number.
        if (!open.empty()) list.at(index) = std::string(size_t(key.subtypes[open.back()].depth), '+');
        if (!field.hidden) {
            std::string& line = list.at(index);
            // Room for the whole line and the line end added later: one allocation a line.
            line.reserve(w + 24);
            if (!open.empty()) line += hex_upper(f, 2);
            line += ":[" + hex_upper(current, 8) + "] ";
            line += field.name.empty() ? std::string(elem_type_name(field.kind)) : field.name;
            line += ": ";
            const std::span<const uint8_t> bytes = data.subspan(position, size_t(field.size));
            if (field.kind) {
                append_element_value(line, *field.kind, bytes, field.binary);
                ++index;
            } else {
                line += "    Length:" + str_form(static_cast<long double>(field.size));
                const size_t groups = bytes.size() / 32 + (bytes.size() % 32 != 0);
                if (list.size() - index < bytes.size() / 32 + 7) list.enlarge(bytes.size() / 32 + 10);
                if (groups > 1) list.enlarge(4 * (groups - 1));
                std::vector<std::string> rows;
                rows.reserve(4 * groups);
                append_memory_rows(rows, bytes);
                for (auto& r : rows) list.at(++index) = std::move(r);
                ++index;
            }
        }
        current += uint32_t(uint64_t(field.size));
        position += size_t(field.size);
        if (list.size() < index + 7) list.enlarge(10);

        // A line longer than the width is cut after its last "="; the rest, "=" included,
        // follows right-aligned. A rest wider than the line goes on over several lines
        // rather than losing its head, and a line without "=" is left whole.
        if (w > 0 && index > 1) {
            const size_t before_index = index - 1;
            std::string& before = list.at(before_index);
            // After a hidden field the line before is an earlier one, already ended: it is
            // measured without its line end.
            const bool was_ended = index - 1 < ended && before.ends_with("\r\n");
            if (was_ended) before.resize(before.size() - 2);
            const size_t p = before.size() > w ? before.rfind('=') : std::string::npos;
            if (p != std::string::npos) {
                const std::string rest = before.substr(p);
                before.resize(p + 1);
                size_t head = rest.size() % w;
                if (head == 0) head = w;
                list.at(index++) = std::string(w - head, ' ') + rest.substr(0, head);
                for (size_t k = head; k < rest.size(); k += w) list.at(index++) = rest.substr(k, w);
            }
            if (was_ended) list.at(before_index) += "\r\n";  // the list may have grown meanwhile
        }

        while (!open.empty() && size_t(key.subtypes[open.back()].last) == f) {
            const KeySubType& st = key.subtypes[open.back()];
            list.at(index++) = std::string(size_t(st.depth), '+') + "End " + subtype_title(st, open.back() + 1) + " : ";
            open.pop_back();
        }
        end_lines();
    }
    end_lines();
    return list.take();
}

int32_t debugt(Library& lib, std::string& options, const std::string& label, uint32_t address,
               std::span<const uint8_t> memory, int32_t size, std::string& typeelem) {
    DebugCall call(lib, options, label, export_entry(ExportId::DEBUGT));
    if (call.label_empty()) return call.fail_label();
    typeelem = remove_blanks(typeelem);

    KeyParse parsed = parse_typeelem_key(typeelem, size);
    // The shell gives only the readable part of the variable (nothing for a null address):
    // refuse a key that reaches further rather than show bytes that are not the client's, and
    // say which of the two it was.
    if (parsed.ok && memory.size() < uint64_t(parsed.key.sum)) {
        std::string message = address == 0 ? std::string(kMsgAddressNull)
                                            : std::string(kMsgNotReadable) + str_form(static_cast<long double>(memory.size()));
        parsed = {false, {}, std::move(message)};
    }
    if (!parsed.ok) {
        call.mark_error();
        call.add(label + ":[error] : DebugT_err : " + parsed.message + "\r\n");
        call.add(std::string(10, ' ') + typeelem);
        call.set_error_attention();
        call.set_status(call.normal_status() + status::kError);
        return call.finish(0);
    }

    // Only the bytes the key covers are shown, so only they are copied.
    const std::vector<uint8_t> data(memory.begin(), memory.begin() + ptrdiff_t(parsed.key.sum));
    std::vector<std::string>& lines = call.lines();
    lines = type_dump_lines(label, call.counters(), address, size, parsed.key, data,
                            lib.windows().message.line_width(), /*line_ends=*/true);
    call.set_normal_status();
    return call.finish(call.count());
}

}  // namespace qv
