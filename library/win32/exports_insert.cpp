// The insertion exports DEBUGIB ... DEBUGIX (the numeric ones generated from the kind table)
// and WINDOINSERT. Here the variable's address becomes the span of its bytes (or, for DEBUGIS,
// the handle variable whose text is edited); the core does the rest.
#include <cstdint>
#include <string>

#include "core/window_exports.h"
#include "values/insert.h"
#include "win32/export_support.h"

using qv::win32::barrier;
using qv::win32::ByValueString;
using qv::win32::DynString;
using qv::win32::lib;
using qv::win32::with_options;

namespace {

// A numeric insertion export; a null address is no variable: 0, nothing written.
// `where` is the export that calls it, for the name its reports give.
int32_t insert_number(qv::ClientKind kind, DynString* options, DynString label, void* variable,
                      std::source_location where = std::source_location::current()) {
    ByValueString label_arg(label);
    return barrier<int32_t>(0, [&] {
        if (!variable) return 0;
        auto bytes = qv::win32::client_variable(variable, qv::client_kind(kind).width);
        return with_options(options, [&](std::string& opts) {
            return qv::debug_insert(lib(), kind, opts, label_arg.text(), bytes);
        });
    }, where);
}

}  // namespace

// One export per row of the kind table: DEBUGIB, DEBUGII, ... DEBUGIX.
#define QV_INSERT_EXPORT(e, ...)                                                                 \
    QV_EXPORT int32_t __stdcall DEBUGI##e(DynString* options, DynString label, void* variable) { \
        return insert_number(qv::ClientKind::k##e, options, label, variable);                   \
    }
QV_CLIENT_NUMERIC_KINDS(QV_INSERT_EXPORT)
#undef QV_INSERT_EXPORT

// The edited text replaces the string in the caller's variable (a new handle; the old one is
// freed).
QV_EXPORT int32_t __stdcall DEBUGIS(DynString* options, DynString label, DynString* variable) {
    ByValueString label_arg(label);
    return barrier<int32_t>(0, [&] {
        if (!variable) return 0;
        const std::string before = qv::win32::read_string(*variable);
        std::string value = before;
        const int32_t result = with_options(options, [&](std::string& opts) {
            return qv::debug_insert_string(lib(), opts, label_arg.text(), value);
        });
        qv::win32::rewrite_string_ref(variable, before, value);
        return result;
    });
}

QV_EXPORT int32_t __stdcall WINDOINSERT(DynString* text, DynString* title) {
    return barrier<int32_t>(0, [&] {
        return qv::windo_insert(lib(), qv::win32::read_string_ref(text), qv::win32::read_string_ref(title));
    });
}
