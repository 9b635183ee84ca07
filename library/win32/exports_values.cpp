// The value exports: DEBUGC, DEBUGM and DEBUGV.
#include <array>

#include "values/compare.h"
#include "values/memory_dump.h"
#include "values/value_list.h"
#include "win32/export_support.h"

using qv::win32::barrier;
using qv::win32::ByValueVariant;
using qv::win32::DynString;
using qv::win32::lib;
using qv::win32::read_string_ref;
using qv::win32::read_variant;
using qv::win32::with_options;

QV_EXPORT int32_t __stdcall DEBUGC(DynString* options, DynString* label, VARIANT x, VARIANT compare, VARIANT y) {
    // The three VARIANTs arrive by value, so this export owns them. Their holders are made before
    // the barrier so that VariantClear runs on each of them however the body ends.
    ByValueVariant x_arg(&x), compare_arg(&compare), y_arg(&y);
    return barrier<int32_t>(0, [&] {
        return with_options(options, [&](std::string& opts) {
            // read_variant follows a by-reference chain up to sixteen deep, and a BSTR's text is
            // turned into the ANSI code page. A null, cyclic or too deep chain reads as VT_VARIANT
            // with no number.
            return qv::debugc(lib(), opts, read_string_ref(label), read_variant(x), read_variant(compare),
                              read_variant(y));
        });
    });
}

QV_EXPORT int32_t __stdcall DEBUGM(DynString* options, DynString* label, uint32_t address, const int32_t* length) {
    return barrier<int32_t>(0, [&] {
        return with_options(options, [&](std::string& opts) {
            // A null length pointer counts as a length of 0.
            return qv::debugm(lib(), opts, read_string_ref(label), address,
                              qv::win32::client_bytes(address, length ? *length : 0));
        });
    });
}

QV_EXPORT int32_t __stdcall DEBUGV(DynString* options, DynString* label, VARIANT v1, VARIANT v2, VARIANT v3,
                                   VARIANT v4, VARIANT v5, VARIANT v6) {
    // These are released on every path, as in DEBUGC.
    ByValueVariant a1(&v1), a2(&v2), a3(&v3), a4(&v4), a5(&v5), a6(&v6);
    return barrier<int32_t>(0, [&] {
        // All six are read, in order, before the options are taken. The core always gets exactly
        // six values, omitted ones included.
        const std::array<qv::VariantValue, 6> values = {read_variant(v1), read_variant(v2), read_variant(v3),
                                                        read_variant(v4), read_variant(v5), read_variant(v6)};
        return with_options(options, [&](std::string& opts) {
            return qv::debugv(lib(), opts, read_string_ref(label), values);
        });
    });
}
