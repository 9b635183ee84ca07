// The numeric array dump: one dumper for the eleven numeric element types (DEBUGAB ...
// DEBUGAX), told the kind of its array by a row of the kind table.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/client_kinds.h"
#include "core/flow_bits.h"
#include "core/variant.h"

namespace qv {

class Library;

// The kind letter of a numeric dump's own texts ("DebugAB Dimension invalid"): the export's,
// but R for CURRENCY.
constexpr char numeric_array_letter(ClientKind kind) {
    return kind == ClientKind::kC ? 'R' : client_kind(kind).letter;
}

// The value text of one element: the STR form with 15 digits without its leading blank.
// `bytes` holds at least the kind's width.
void append_numeric_value(std::string& out, const ClientKindInfo& kind, const uint8_t* bytes);
std::string numeric_value_text(ClientKind kind, std::span<const uint8_t> bytes);

// One numeric array export. `descriptor` is the image of the client's array descriptor (a short
// image reads as zeros: an array that is not dimensioned), `data` the client's bytes from the
// data address, as far as they can be read. Elements are read only where the descriptor's
// bounds and element size and `data` all cover them: an element beyond them ends the dump.
// Returns the call count, or 0 after an argument error.
int32_t debug_array_numeric(Library& lib, ClientKind kind, std::string& options, const std::string& label,
                            std::span<const uint8_t> descriptor, std::span<const uint8_t> data,
                            const VariantValue& range);

}  // namespace qv
