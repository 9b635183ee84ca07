// Client memory seen as bytes, and the name of the export a barrier runs in.
#include "win32/export_support.h"

namespace qv::win32 {

namespace {
bool readable(DWORD protect) {
    if (protect & (PAGE_GUARD | PAGE_NOACCESS)) return false;
    return (protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                       PAGE_EXECUTE_WRITECOPY)) != 0;
}
}  // namespace

std::string_view export_name(std::string_view function) {
    function = function.substr(0, function.find('('));
    const size_t start = function.find_last_of(" :*&");
    return start == std::string_view::npos ? function : function.substr(start + 1);
}

std::span<const uint8_t> client_bytes(uint32_t address, int32_t length) {
    if (address == 0 || length <= 0) return {};
    const uintptr_t start = address, end = start + uintptr_t(uint32_t(length));
    uintptr_t at = start;
    while (at < end && at >= start) {
        MEMORY_BASIC_INFORMATION info;
        if (VirtualQuery(reinterpret_cast<const void*>(at), &info, sizeof info) == 0) break;
        if (info.State != MEM_COMMIT || !readable(info.Protect)) break;
        const uintptr_t region_end = uintptr_t(info.BaseAddress) + info.RegionSize;
        if (region_end <= at) break;
        at = region_end;
    }
    const uintptr_t stop = at < end && at >= start ? at : end;
    return {reinterpret_cast<const uint8_t*>(start), size_t(stop - start)};
}

}  // namespace qv::win32
