// The rows of the export table as the library reads them, and their lookup by name.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/client_kinds.h"
#include "core/export_table.h"
#include "core/flow_bits.h"

namespace qv {

enum class ExportKind : uint8_t {
    kPlain,   // an export of its own
    kHelper,  // a system helper
    kDebug,   // a debug export: the fields after `kind` are set
};

// The line a blank label gives, after the error label it is registered under.
enum class LabelError : uint8_t {
    kNone,
    kCounted,      // ":[error] : [ n / m ] : : Must be: Label different of  ( NULL   or   only Space )"
    kCountedLine,  // the same followed by CR LF
    kPlain,        // ":Must be different of  ( NULL   or   only Space )"
    kTight,        // ":[error]: Must be different of  ( NULL   or   only Space )"
    kSpaced,       // ":[error] : Must be different of  ( NULL   or   only Space )"
};

struct ExportEntry {
    std::string_view name;
    int32_t arg_bytes;
    ExportKind kind;
    int32_t status = 0;             // normal status code
    std::string_view error_label;   // the row of a blank-label call
    LabelError label_error = LabelError::kNone;
    std::string_view head;          // attention text: head, then the label
    std::string_view error_title;   // attention title of an argument error
    std::string_view wait_title;    // attention title of a stop
};

// Every export by its table name: ExportId::DEBUGM.
enum class ExportId : uint16_t {
#define QV_EXPORT_ID(name, ...) name,
    QV_EXPORTS(QV_EXPORT_ID, QV_EXPORT_ID, QV_EXPORT_ID)
#undef QV_EXPORT_ID
};

inline constexpr std::array kExportTable = {
#define QV_EXPORT_PLAIN(name, bytes, ...) ExportEntry{#name, bytes, ExportKind::kPlain, 0, {}, LabelError::kNone, {}, {}, {}},
#define QV_EXPORT_HELPER(name, bytes, ...) ExportEntry{#name, bytes, ExportKind::kHelper, 0, {}, LabelError::kNone, {}, {}, {}},
#define QV_EXPORT_DEBUG(name, bytes, ret, params, code, error_label, form, head, error_title, wait_title) \
    ExportEntry{#name, bytes, ExportKind::kDebug, code, error_label, LabelError::k##form, head, error_title, wait_title},
    QV_EXPORTS(QV_EXPORT_PLAIN, QV_EXPORT_HELPER, QV_EXPORT_DEBUG)
#undef QV_EXPORT_PLAIN
#undef QV_EXPORT_HELPER
#undef QV_EXPORT_DEBUG
};

constexpr const ExportEntry& export_entry(ExportId id) { return kExportTable[size_t(id)]; }

// The export named `prefix` followed by `letter` (the family of a kind table: "DEBUGA" and 'B'
// is DEBUGAB), or nullptr.
constexpr const ExportEntry* find_export(std::string_view prefix, char letter = 0) {
    const size_t size = prefix.size() + (letter ? 1 : 0);
    for (const ExportEntry& e : kExportTable)
        if (e.name.size() == size && e.name.starts_with(prefix) && (!letter || e.name.back() == letter)) return &e;
    return nullptr;
}

// The same, for a family and letter the table is known to hold (a test holds every kind table
// against it); an unknown name gets an entry without texts rather than a crash.
inline const ExportEntry& export_entry(std::string_view prefix, char letter) {
    static constexpr ExportEntry kUnknown{{}, 0, ExportKind::kDebug, 0, {}, LabelError::kNone, {}, {}, {}};
    const ExportEntry* e = find_export(prefix, letter);
    return e ? *e : kUnknown;
}

// The rows of a family's exports by kind (DEBUGA or DEBUGI followed by the kind's letter),
// looked up once at compile time: the dumps and insertions run inside the client's loops.
constexpr std::array<const ExportEntry*, kClientKindCount> kind_exports(std::string_view prefix) {
    std::array<const ExportEntry*, kClientKindCount> rows{};
    for (size_t i = 0; i < kClientKindCount; ++i) rows[i] = find_export(prefix, kClientKinds[i].letter);
    return rows;
}
inline constexpr auto kArrayExports = kind_exports("DEBUGA");
inline constexpr auto kInsertExports = kind_exports("DEBUGI");
static_assert(std::ranges::none_of(kArrayExports, [](const ExportEntry* e) { return e == nullptr; }),
              "every kind has its array dump");
static_assert(std::ranges::none_of(kInsertExports, [](const ExportEntry* e) { return e == nullptr; }),
              "every kind has its insertion export");

constexpr const ExportEntry& array_export(ClientKind kind) { return *kArrayExports[size_t(kind)]; }
constexpr const ExportEntry& insert_export(ClientKind kind) { return *kInsertExports[size_t(kind)]; }

}  // namespace qv
