// The client's numeric kinds and its dynamic string: every fact about how the client stores them
// and names them (array descriptor code, TypeElem code, width, sign, storage, scale, export
// letter), written once here for every reader.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv {

// How a kind's bytes hold its value (all little-endian).
enum class ClientStorage : uint8_t {
    kInteger,   // an integer of the kind's width, signed or not
    kScaled,    // a signed 64-bit integer holding the value times the scale
    kSingle,    // IEEE 754 single
    kDouble,    // IEEE 754 double
    kExtended,  // x87 80-bit extended
    kString,    // a dynamic-string handle
};

// One row per numeric kind, in the order of their kind numbers (1 to 11). Columns: the letter
// that ends the names of the kind's exports (DEBUGA + letter, DEBUGI + letter), the element type
// code of an array descriptor, the TypeElem code and the name a TypeElem member of the kind is
// shown under, width in bytes, signed, storage, scale, and the significant digits of the kind's
// value in the Insert window. The shell generates the per-kind exports from these rows.
#define QV_CLIENT_NUMERIC_KINDS(ROW)                                                            \
    ROW(B, 0x00, "?", "BYTE", 1, false, ::qv::ClientStorage::kInteger, 1, 7)                    \
    ROW(I, 0x08, "%", "INTEGER", 2, true, ::qv::ClientStorage::kInteger, 1, 7)                  \
    ROW(W, 0x02, "??", "WORD", 2, false, ::qv::ClientStorage::kInteger, 1, 7)                   \
    ROW(D, 0x04, "???", "DWORD", 4, false, ::qv::ClientStorage::kInteger, 1, 15)                \
    ROW(L, 0x0A, "&", "LONG INTEGER", 4, true, ::qv::ClientStorage::kInteger, 1, 15)            \
    ROW(Q, 0x10, "&&", "QUAD", 8, true, ::qv::ClientStorage::kInteger, 1, 15)                   \
    ROW(N, 0x14, "!", "SINGLE PRECISION", 4, true, ::qv::ClientStorage::kSingle, 1, 7)          \
    ROW(U, 0x16, "#", "DOUBLE PRECISION", 8, true, ::qv::ClientStorage::kDouble, 1, 15)         \
    ROW(E, 0x18, "##", "EXTENDED PRECISION", 10, true, ::qv::ClientStorage::kExtended, 1, 15)   \
    ROW(C, 0x1A, "@", "CURRENCY", 8, true, ::qv::ClientStorage::kScaled, 10000, 15)             \
    ROW(X, 0x1C, "@@", "EXTENDED CURRENCY", 8, true, ::qv::ClientStorage::kScaled, 100, 15)

// The kinds by their export letter (kB is BYTE); the numeric kinds first, in kind order, then
// the dynamic string, which has exports of its own (DEBUGAS, DEBUGIS) but no TypeElem code.
enum class ClientKind : uint8_t {
#define QV_CLIENT_KIND_ENUM(e, ...) k##e,
    QV_CLIENT_NUMERIC_KINDS(QV_CLIENT_KIND_ENUM)
#undef QV_CLIENT_KIND_ENUM
    kS,
};

inline constexpr size_t kNumericKindCount = size_t(ClientKind::kS);
inline constexpr size_t kClientKindCount = kNumericKindCount + 1;

struct ClientKindInfo {
    ClientKind kind;
    char letter;                      // DEBUGA / DEBUGI + this letter are the kind's exports
    uint8_t descriptor_code;          // byte 6 of an array descriptor of this kind
    std::string_view typeelem_code;   // empty for the dynamic string
    std::string_view typeelem_name;   // a TypeElem member without a name of its own shows this
    uint8_t width;                    // bytes of one value (of the handle for the string)
    bool is_signed;
    ClientStorage storage;
    int32_t scale;                    // 10000 CURRENCY, 100 CURRENCYX, else 1
    uint8_t digits;                   // significant digits of the value text in the Insert window
};

inline constexpr std::array<ClientKindInfo, kClientKindCount> kClientKinds = {{
#define QV_CLIENT_KIND_ROW(e, code, te_code, te_name, width, is_signed, storage, scale, digits) \
    {ClientKind::k##e, #e[0], code, te_code, te_name, width, is_signed, storage, scale, digits},
    QV_CLIENT_NUMERIC_KINDS(QV_CLIENT_KIND_ROW)
#undef QV_CLIENT_KIND_ROW
    {ClientKind::kS, 'S', 0x2E, {}, {}, 4, false, ClientStorage::kString, 1, 0},
}};

constexpr const ClientKindInfo& client_kind(ClientKind kind) { return kClientKinds[size_t(kind)]; }
constexpr bool is_numeric(ClientKind kind) { return size_t(kind) < kNumericKindCount; }

}  // namespace qv
