// The numeric array dump: one dumper for the eleven numeric element types (DEBUGAB ...
// DEBUGAX), told the kind of its array by a row of one table.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/flow_bits.h"
#include "core/variant.h"

namespace qv {

class Library;

// How the bytes of an element become its value.
enum class ValueRule : uint8_t {
    kUnsigned,  // unsigned integer of the element's width
    kSigned,    // two's-complement integer of the element's width
    kSingle,    // IEEE 754 single
    kDouble,    // IEEE 754 double
    kExtended,  // x87 80-bit extended
    kScaled,    // signed 64-bit integer divided by the scale
};

// The one table of the numeric kinds, in kind order (kind 1 to 11). Each row: the export's last
// letter, the kind letter of its texts (R for CURRENCY), element size, value rule, scale, and
// the status code of a completed dump (an argument error stores it plus status::kError). The
// shell generates its eleven exports from the same rows.
#define QV_NUMERIC_ARRAY_KINDS(ROW)                                           \
    ROW(B, 'B', 1, ::qv::ValueRule::kUnsigned, 1, ::qv::status::kAB)          \
    ROW(I, 'I', 2, ::qv::ValueRule::kSigned, 1, ::qv::status::kAI)            \
    ROW(W, 'W', 2, ::qv::ValueRule::kUnsigned, 1, ::qv::status::kAW)          \
    ROW(D, 'D', 4, ::qv::ValueRule::kUnsigned, 1, ::qv::status::kAD)          \
    ROW(L, 'L', 4, ::qv::ValueRule::kSigned, 1, ::qv::status::kAL)            \
    ROW(Q, 'Q', 8, ::qv::ValueRule::kSigned, 1, ::qv::status::kAQ)            \
    ROW(N, 'N', 4, ::qv::ValueRule::kSingle, 1, ::qv::status::kAN)            \
    ROW(U, 'U', 8, ::qv::ValueRule::kDouble, 1, ::qv::status::kAU)            \
    ROW(E, 'E', 10, ::qv::ValueRule::kExtended, 1, ::qv::status::kAE)         \
    ROW(C, 'R', 8, ::qv::ValueRule::kScaled, 10000, ::qv::status::kAC)        \
    ROW(X, 'X', 8, ::qv::ValueRule::kScaled, 100, ::qv::status::kAX)

// The kinds by the export's last letter: DEBUGAB is kB.
enum class NumericKind : uint8_t {
#define QV_KIND_ENUM(e, ...) k##e,
    QV_NUMERIC_ARRAY_KINDS(QV_KIND_ENUM)
#undef QV_KIND_ENUM
};

struct NumericKindInfo {
    NumericKind kind;
    char export_letter;  // DEBUGA + this letter is the export
    char letter;         // the kind letter of the error label and the titles
    uint8_t size;        // bytes of one element
    ValueRule rule;
    int32_t scale;
    int32_t status;
};

inline constexpr std::array<NumericKindInfo, 11> kNumericKinds = {{
#define QV_KIND_ROW(e, letter, size, rule, scale, status) {NumericKind::k##e, #e[0], letter, size, rule, scale, status},
    QV_NUMERIC_ARRAY_KINDS(QV_KIND_ROW)
#undef QV_KIND_ROW
}};

inline const NumericKindInfo& numeric_kind(NumericKind kind) { return kNumericKinds[size_t(kind)]; }

// The value text of one element: the STR form with 15 digits without its leading blank.
// `bytes` holds at least the kind's element size.
void append_numeric_value(std::string& out, const NumericKindInfo& kind, const uint8_t* bytes);
std::string numeric_value_text(NumericKind kind, std::span<const uint8_t> bytes);

// One numeric array export. `descriptor` is the image of the client's array descriptor (a short
// image reads as zeros: an array that is not dimensioned), `data` the client's bytes from the
// data address, as far as they can be read. Elements are read only where the descriptor's
// bounds and element size and `data` all cover them: an element beyond them ends the dump.
// Returns the call count, or 0 after an argument error.
int32_t debug_array_numeric(Library& lib, NumericKind kind, std::string& options, const std::string& label,
                            std::span<const uint8_t> descriptor, std::span<const uint8_t> data,
                            const VariantValue& range);

}  // namespace qv
