// The array dumps: the eleven numeric exports DEBUGAB ... DEBUGAX, generated from the core's
// table of kinds, and DEBUGAS. Here the descriptor's address becomes the bytes of the
// descriptor and of the data it covers, as far as the client's memory can be read; the label
// and the range-list VARIANT, passed by value, are released on every path.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "arrays/descriptor.h"
#include "arrays/numeric_dump.h"
#include "arrays/string_dump.h"
#include "win32/export_support.h"

using qv::win32::barrier;
using qv::win32::ByValueString;
using qv::win32::ByValueVariant;
using qv::win32::client_bytes;
using qv::win32::DynString;
using qv::win32::lib;
using qv::win32::read_variant;
using qv::win32::with_options;

namespace {

struct ClientArray {
    std::span<const uint8_t> descriptor, data;
};

// A bad descriptor address reads as an array that is not dimensioned; the data is what the
// descriptor says the array holds, cut where the client's memory stops being readable.
ClientArray client_array(const void* descriptor) {
    ClientArray a;
    a.descriptor = client_bytes(uint32_t(uintptr_t(descriptor)), int32_t(qv::kDescriptorSize));
    const qv::ArrayDescriptor d = qv::decode_descriptor(a.descriptor);
    const uint64_t size = std::min<uint64_t>(d.data_bytes(), INT32_MAX);
    a.data = client_bytes(d.data_address, int32_t(size));
    return a;
}

// `where` is the export that calls it, for the name its reports give.
int32_t numeric_array(qv::ClientKind kind, DynString* options, DynString label, const void* array, VARIANT* range,
                      std::source_location where = std::source_location::current()) {
    ByValueString label_arg(label);
    ByValueVariant range_arg(range);
    return barrier<int32_t>(0, [&] {
        const qv::VariantValue list = read_variant(*range);
        const ClientArray a = client_array(array);
        return with_options(options, [&](std::string& opts) {
            return qv::debug_array_numeric(lib(), kind, opts, label_arg.text(), a.descriptor, a.data, list);
        });
    }, where);
}

}  // namespace

// One export per row of the kind table: DEBUGAB, DEBUGAI, ... DEBUGAX.
#define QV_NUMERIC_ARRAY_EXPORT(e, ...)                                                                 \
    QV_EXPORT int32_t __stdcall DEBUGA##e(DynString* options, DynString label, const void* array,     \
                                          VARIANT range) {                                             \
        return numeric_array(qv::ClientKind::k##e, options, label, array, &range);                    \
    }
QV_CLIENT_NUMERIC_KINDS(QV_NUMERIC_ARRAY_EXPORT)
#undef QV_NUMERIC_ARRAY_EXPORT

QV_EXPORT int32_t __stdcall DEBUGAS(DynString* options, DynString label, const void* array, VARIANT range) {
    ByValueString label_arg(label);
    ByValueVariant range_arg(&range);
    return barrier<int32_t>(0, [&] {
        const qv::VariantValue list = read_variant(range);
        const ClientArray a = client_array(array);
        qv::win32::ClientMemory memory;
        const auto text = [&memory](uint32_t handle) { return memory.text(handle); };
        return with_options(options, [&](std::string& opts) {
            return qv::debug_array_string(lib(), opts, label_arg.text(), a.descriptor, a.data, list, text);
        });
    });
}
