// Client memory seen as bytes, and the name of the export a barrier runs in.
#include "win32/export_support.h"

#include "win32/client_memory.h"

namespace qv::win32 {

std::string_view export_name(std::string_view function) {
    function = function.substr(0, function.find('('));
    const size_t start = function.find_last_of(" :*&");
    return start == std::string_view::npos ? function : function.substr(start + 1);
}

std::span<const uint8_t> client_bytes(uint32_t address, int32_t length) {
    if (address == 0 || length <= 0) return {};
    // Up to the first byte that cannot be read; a range that runs past the top of the address
    // space ends there instead of wrapping round.
    ClientMemory memory;
    return {reinterpret_cast<const uint8_t*>(uintptr_t(address)), memory.readable_prefix(address, uint32_t(length))};
}

}  // namespace qv::win32
