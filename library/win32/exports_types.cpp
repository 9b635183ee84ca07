// The structured-type dump export: the client's variable by address and size, its key by
// reference (rewritten without blanks).
#include <cstdint>
#include <string>

#include "types/type_dump.h"
#include "win32/export_support.h"

using qv::win32::barrier;
using qv::win32::client_bytes;
using qv::win32::DynString;
using qv::win32::lib;
using qv::win32::read_string_ref;
using qv::win32::rewrite_string_ref;
using qv::win32::with_options;

QV_EXPORT int32_t __stdcall DEBUGT(DynString* options, DynString* label, uint32_t address, const int32_t* size,
                                   DynString* typeelem) {
    return barrier<int32_t>(0, [&] {
        return with_options(options, [&](std::string& opts) {
            const int32_t n = size ? *size : 0;
            const std::string before = read_string_ref(typeelem);
            std::string key = before;
            // Only a view: the core reads it after the key has been accepted, and only as far
            // as the key reaches.
            const int32_t r = qv::debugt(lib(), opts, read_string_ref(label), address, client_bytes(address, n), n, key);
            rewrite_string_ref(typeelem, before, key);
            return r;
        });
    });
}
