// DEBUGM: a header and four lines for every 32 bytes of a block of client memory.
#include "values/memory_dump.h"

#include "core/debug_call.h"
#include "core/text_forms.h"

namespace qv {

namespace {
constexpr size_t kGroup = 32;
const char kHexDigits[] = "0123456789ABCDEF";
}  // namespace

void append_memory_rows(std::vector<std::string>& lines, std::span<const uint8_t> bytes) {
    size_t i = 0;
    do {
        const size_t n = std::min(kGroup, bytes.size() - i);
        std::string dec = "dec:", hex = "hex:", HEX = "HEX:", asc = "ASC:";
        dec.reserve(4 + 3 * n);
        hex.reserve(4 + 3 * n);
        HEX.reserve(4 + 3 * n);
        asc.reserve(4 + 3 * n);
        for (size_t k = 0; k < n; ++k, ++i) {
            const size_t number = i + 1;
            if (number % 8 != 0) {
                dec += "   ";
                hex += "   ";
            } else {
                dec.resize(dec.size() - 5);
                dec += grouped(static_cast<long double>(number), "######, ");
                hex.resize(hex.size() - 2);
                hex += hex_upper(number, 4) + " ";
            }
            const uint8_t b = bytes[i];
            HEX += kHexDigits[b >> 4];
            HEX += kHexDigits[b & 0xF];
            HEX += ' ';
            asc += ' ';
            asc += (b < 32 || b > 128) ? '.' : char(b);
            asc += ' ';
        }
        lines.push_back(std::move(dec));
        lines.push_back(std::move(hex));
        lines.push_back(std::move(HEX));
        lines.push_back(std::move(asc));
    } while (i < bytes.size());
}

int32_t debugm(Library& lib, std::string& options, const std::string& label, uint32_t address,
               std::span<const uint8_t> bytes) {
    DebugCall call(lib, options, label, "DebugM_err_label", status::kM);
    if (call.label_empty())
        return call.fail("DebugM_err_label:Must be different of  ( NULL   or   only Space )",
                         "Label:DebugM_err_label", "DebugM Attention error");
    call.set_attention("Label:" + label, "DebugM Attention wait");
    std::vector<std::string>& lines = call.lines();
    lines.reserve(2 + 4 * (bytes.size() / kGroup + 1));
    lines.push_back(label + ": [" + call.counters() + " ] : [Adrs: " + hex_upper(address, 8) + "h]");
    append_memory_rows(lines, bytes);
    for (auto& l : lines) l += "\r\n";
    lines.emplace_back();
    call.set_status(status::kM);
    return call.finish(call.count());
}

}  // namespace qv
