// DEBUGM: a header and four lines for every 32 bytes of a block of client memory.
#include "values/memory_dump.h"

#include "core/debug_call.h"
#include "core/text_forms.h"

namespace qv {

namespace {
constexpr size_t kGroup = 32;
const char kHexDigits[] = "0123456789ABCDEF";

// The running byte number in the grouped form "######, ": thousands separators, right-aligned
// in 7 columns, one blank. Byte numbers are whole, so this needs no decimal expansion.
std::string running_number(size_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    if (out.size() < 7) out.insert(0, 7 - out.size(), ' ');
    return out + ' ';
}
}  // namespace

void append_memory_rows(std::vector<std::string>& lines, std::span<const uint8_t> bytes) {
    size_t i = 0;
    do {
        const size_t n = std::min(kGroup, bytes.size() - i);
        // Every byte takes three columns in each line; the lines are laid out at full width and
        // filled in place. Room is left for the line end the caller may add.
        std::string rows[4];
        const char* const prefixes[4] = {"dec:", "hex:", "HEX:", "ASC:"};
        for (int r = 0; r < 4; ++r) {
            rows[r].reserve(4 + 3 * n + 2);
            rows[r].assign(prefixes[r]);
            rows[r].resize(4 + 3 * n, ' ');
        }
        char* dec = rows[0].data() + 4;
        char* hex = rows[1].data() + 4;
        char* HEX = rows[2].data() + 4;
        char* asc = rows[3].data() + 4;
        for (size_t k = 0; k < n; ++k, ++i) {
            const size_t number = i + 1, col = 3 * k;
            if (number % 8 == 0) {
                // The number ends in the column of the second hexadecimal digit of this byte.
                const std::string d = running_number(number), h = hex_upper(number, 4);
                const size_t end = col + 3;  // one past this byte's columns
                if (d.size() <= end) std::copy(d.begin(), d.end(), dec + end - d.size());
                if (h.size() + 1 <= end) std::copy(h.begin(), h.end(), hex + end - 1 - h.size());
            }
            const uint8_t b = bytes[i];
            HEX[col] = kHexDigits[b >> 4];
            HEX[col + 1] = kHexDigits[b & 0xF];
            asc[col + 1] = (b < 32 || b > 128) ? '.' : char(b);
        }
        for (auto& r : rows) lines.push_back(std::move(r));
    } while (i < bytes.size());
}

int32_t debugm(Library& lib, std::string& options, const std::string& label, uint32_t address,
               std::span<const uint8_t> bytes) {
    DebugCall call(lib, options, label, export_entry(ExportId::DEBUGM));
    if (call.label_empty()) return call.fail_label();
    std::vector<std::string>& lines = call.lines();
    lines.reserve(2 + 4 * (bytes.size() / kGroup + 1));
    lines.push_back(label + ": [" + call.counters() + " ] : [Adrs: " + hex_upper(address, 8) + "h]");
    append_memory_rows(lines, bytes);
    for (auto& l : lines) l += "\r\n";
    lines.emplace_back();
    call.set_normal_status();
    return call.finish(call.count());
}

}  // namespace qv
