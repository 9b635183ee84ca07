// The array dumps: the eleven numeric exports DEBUGAB ... DEBUGAX, generated from the core's
// table of kinds, and DEBUGAS. Here the descriptor's address becomes the bytes of the
// descriptor and of the data it covers, as far as the client's memory can be read; the label
// and the range-list VARIANT, passed by value, are released on every path.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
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

// The text of a dynamic string, read only where its length word and its bytes lie in readable
// memory. The last readable region found is kept: the strings of one array mostly share it.
class HandleTexts {
public:
    std::string_view operator()(uint32_t handle) {
        if (handle < 4) return {};
        if (!readable(handle - 4, 4)) return {};
        uint32_t length;
        std::memcpy(&length, reinterpret_cast<const void*>(uintptr_t(handle - 4)), 4);
        const char* text = reinterpret_cast<const char*>(uintptr_t(handle));
        if (readable(handle, length)) return {text, length};
        // A length beyond the readable memory: as much of the text as can be read.
        return {text, client_bytes(handle, int32_t(std::min<uint32_t>(length, INT32_MAX))).size()};
    }

private:
    bool readable(uint32_t start, uint32_t n) {
        const uint64_t end = uint64_t(start) + n;
        if (start >= region_start_ && end <= region_end_) return true;
        MEMORY_BASIC_INFORMATION info;
        if (VirtualQuery(reinterpret_cast<const void*>(uintptr_t(start)), &info, sizeof info) == 0) return false;
        if (info.State != MEM_COMMIT || (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) ||
            !(info.Protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                              PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)))
            return false;
        region_start_ = uintptr_t(info.BaseAddress);
        region_end_ = uint64_t(region_start_) + info.RegionSize;
        // A text that runs into the next region is checked there.
        return end <= region_end_ || uint32_t(client_bytes(start, int32_t(std::min<uint64_t>(n, INT32_MAX))).size()) == n;
    }
    uint64_t region_start_ = 1, region_end_ = 0;
};

// `where` is the export that calls it, for the name its reports give.
int32_t numeric_array(qv::NumericKind kind, DynString* options, DynString label, const void* array, VARIANT* range,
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
        return numeric_array(qv::NumericKind::k##e, options, label, array, &range);                   \
    }
QV_NUMERIC_ARRAY_KINDS(QV_NUMERIC_ARRAY_EXPORT)
#undef QV_NUMERIC_ARRAY_EXPORT

QV_EXPORT int32_t __stdcall DEBUGAS(DynString* options, DynString label, const void* array, VARIANT range) {
    ByValueString label_arg(label);
    ByValueVariant range_arg(&range);
    return barrier<int32_t>(0, [&] {
        const qv::VariantValue list = read_variant(range);
        const ClientArray a = client_array(array);
        HandleTexts texts;
        return with_options(options, [&](std::string& opts) {
            return qv::debug_array_string(lib(), opts, label_arg.text(), a.descriptor, a.data, list, std::ref(texts));
        });
    });
}
