// What of the client's memory can be read or written, asked of the system once per region and
// remembered: the guard of every read through a client's descriptor, element or handle.
#pragma once
#include <windows.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace qv::win32 {

class ClientMemory {
public:
    // How many of the n bytes from `start` on can be read, counted from `start` up to the
    // first byte that cannot (never past the top of the 32-bit address space).
    uint32_t readable_prefix(uint32_t start, uint32_t n);
    bool readable(uint32_t start, uint32_t n) { return readable_prefix(start, n) == n; }
    // Can the n bytes from `start` on all be written?
    bool writable(uint32_t start, uint32_t n);
    // The text of a dynamic-string handle (0 is the empty string): a handle whose length word
    // cannot be read is the empty string, and a length past the readable memory gives as much
    // of the text as can be read. The view lives as long as the client keeps the string.
    std::string_view text(uint32_t handle);
    // Forget what was learned: the client's code may have run since, freeing what it had.
    void forget() { regions_ = {}; }

private:
    struct Region {
        uint64_t start = 0, end = 0;  // end == 0: no region
        bool readable = false, writable = false;
    };
    // The committed, readable region that holds `address`, or null.
    const Region* region_of(uint64_t address);
    // An array's reads go through a few regions at most: its descriptor, its data, the heap
    // of its strings, and the unreadable pages where lying bounds or handles lead.
    std::array<Region, 6> regions_{};
    size_t next_ = 0;
};

}  // namespace qv::win32
