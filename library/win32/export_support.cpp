// Client memory seen as bytes.
#include "win32/export_support.h"

#include <algorithm>

namespace qv::win32 {

namespace {
bool readable(DWORD protect) {
    if (protect & (PAGE_GUARD | PAGE_NOACCESS)) return false;
    return (protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                       PAGE_EXECUTE_WRITECOPY)) != 0;
}
}  // namespace

std::span<const uint8_t> client_bytes(uint32_t address, int32_t length) {
    if (address == 0 || length <= 0) return {};
    // In 64 bits: a range that runs past the top of the address space ends there instead of
    // wrapping round to a small end that would pass every check.
    constexpr uint64_t kAddressSpaceEnd = uint64_t(1) << 32;
    const uint64_t start = address, end = std::min(start + uint64_t(uint32_t(length)), kAddressSpaceEnd);
    uint64_t at = start;
    while (at < end) {
        MEMORY_BASIC_INFORMATION info;
        if (VirtualQuery(reinterpret_cast<const void*>(uintptr_t(at)), &info, sizeof info) == 0) break;
        if (info.State != MEM_COMMIT || !readable(info.Protect)) break;
        const uint64_t region_end = uint64_t(uintptr_t(info.BaseAddress)) + info.RegionSize;
        if (region_end <= at) break;
        at = region_end;
    }
    const uint64_t stop = std::min(at, end);
    return {reinterpret_cast<const uint8_t*>(uintptr_t(address)), size_t(stop - start)};
}

}  // namespace qv::win32
