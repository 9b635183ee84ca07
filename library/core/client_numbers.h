// Client numbers read from the bytes the client stores them in (little-endian), without
// depending on the host's own number formats.
#pragma once
#include <cstdint>
#include <span>

namespace qv {

// The bytes (at most the first 8) as an unsigned little-endian integer.
uint64_t little_endian_value(std::span<const uint8_t> bytes);

// The x87 80-bit EXTENDED value of the first 10 bytes (64-bit mantissa with its explicit
// integer bit, then sign and 15-bit biased exponent), decoded by hand so that the value does
// not depend on the width of the host's long double. Fewer than 10 bytes read as 0.
long double extended_value(std::span<const uint8_t> bytes);

}  // namespace qv
