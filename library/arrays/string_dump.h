// DEBUGAS: a dynamic-string array of one, two or three dimensions, its entries filled into
// lines without ever being cut, control characters made visible on every element line.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/variant.h"

namespace qv {

class Library;

// The text of a string element from the handle stored in the array (0 is the empty string).
// The view need only live until the next call.
using StringHandleReader = std::function<std::string_view(uint32_t handle)>;

// `descriptor` and `data` as for the numeric dump; the 4-byte handles are read from `data`, and
// `read` is asked for their texts only when the descriptor says the elements are dynamic-string
// handles (anything else would take numbers for addresses: such elements show as empty).
// Returns the call count, or 0 after an argument error.
int32_t debug_array_string(Library& lib, std::string& options, const std::string& label,
                           std::span<const uint8_t> descriptor, std::span<const uint8_t> data,
                           const VariantValue& range, const StringHandleReader& read);

}  // namespace qv
