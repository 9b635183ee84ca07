// Readable and writable client memory, from the system's view of the process's pages.
#include "win32/client_memory.h"

#include <cstring>

namespace qv::win32 {

namespace {

// Addresses from 2^32 up lie outside the 32-bit client's space, so region_of refuses them and any
// walk that reaches the top of the space stops there instead of wrapping.
constexpr uint64_t kAddressSpaceEnd = uint64_t(1) << 32;
// A page counts as readable only when it is committed, has one of these protections, and has
// neither guard nor no-access set (checked in region_of).
constexpr DWORD kReadableProtection = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                                      PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
constexpr DWORD kWritableProtection = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
constexpr DWORD kNoAccess = PAGE_GUARD | PAGE_NOACCESS;

}  // namespace

// Looks in the remembered regions first and asks VirtualQuery only on a miss, so a walk over one
// region costs one system call; a remembered unreadable region answers null without asking again.
const ClientMemory::Region* ClientMemory::region_of(uint64_t address) {
    if (address >= kAddressSpaceEnd) return nullptr;
    for (const Region& r : regions_)
        if (address >= r.start && address < r.end) return r.readable ? &r : nullptr;
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(reinterpret_cast<const void*>(uintptr_t(address)), &info, sizeof info) == 0) return nullptr;
    const uint64_t start = uintptr_t(info.BaseAddress);
    const uint64_t end = start + info.RegionSize;
    if (end <= address) return nullptr;
    const bool readable =
        info.State == MEM_COMMIT && !(info.Protect & kNoAccess) && (info.Protect & kReadableProtection);
    // Slots are reused in turn: with 6 slots, the seventh region queried replaces the first one
    // remembered, whatever its use.
    Region& slot = regions_[next_];
    next_ = (next_ + 1) % regions_.size();
    slot = Region{start, end, readable, readable && (info.Protect & kWritableProtection) != 0};
    return readable ? &slot : nullptr;
}

// Steps from region end to region end. Example: start 0x1000, n 0x3000, a readable region ending
// at 0x2000 followed by an unreadable one gives 0x1000.
uint32_t ClientMemory::readable_prefix(uint32_t start, uint32_t n) {
    const uint64_t end = uint64_t(start) + n;
    uint64_t at = start;
    while (at < end) {
        const Region* r = region_of(at);
        if (!r) break;
        at = r->end;
    }
    // The last region usually runs past `end`, so `at` is clamped before the count is taken.
    return uint32_t((at < end ? at : end) - start);
}

bool ClientMemory::writable(uint32_t start, uint32_t n) {
    const uint64_t end = uint64_t(start) + n;
    for (uint64_t at = start; at < end;) {
        const Region* r = region_of(at);
        if (!r || !r->writable) return false;
        at = r->end;
    }
    return true;
}

// Handles 0 to 3 give the empty string, as their length word would lie below address 0.
std::string_view ClientMemory::text(uint32_t handle) {
    // The byte length lies in the 4 bytes before the text.
    if (handle < 4 || !readable(handle - 4, 4)) return {};
    uint32_t length;
    std::memcpy(&length, reinterpret_cast<const void*>(uintptr_t(handle - 4)), sizeof length);
    const char* text = reinterpret_cast<const char*>(uintptr_t(handle));
    return {text, readable_prefix(handle, length)};
}

}  // namespace qv::win32
