// Client numbers read from and written to the bytes the client stores them in (little-endian),
// without depending on the host's own number formats: the one codec every reader of client
// memory uses.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/client_kinds.h"

namespace qv {

// The bytes (at most the first 8) as an unsigned little-endian integer.
uint64_t little_endian_value(std::span<const uint8_t> bytes);
// The same bytes as a two's-complement integer of their width (1 to 8 bytes).
int64_t signed_little_endian_value(std::span<const uint8_t> bytes);
// `value` into the bytes, lowest byte first (at most 8 bytes are written).
void put_little_endian(std::span<uint8_t> bytes, uint64_t value);

// Bytes of an x87 80-bit EXTENDED value: 64-bit mantissa with its explicit integer bit, then
// sign and 15-bit biased exponent.
constexpr size_t kExtendedSize = client_kind(ClientKind::kE).width;

// The value of the first 10 bytes as the x87 itself reads them, decoded by hand so that it does
// not depend on the width of the host's long double. Fewer than 10 bytes read as 0.
// - exponent 0: zero, denormal, or a pseudo-denormal (integer bit set), all scaled as
//   exponent 1;
// - the encodings the processor refuses as invalid operands (unnormals, pseudo-infinities,
//   pseudo-NaNs: integer bit clear with a non-zero exponent) give what it gives for them, the
//   negative quiet NaN ("indefinite"), whatever their own sign;
// - infinities and NaNs (signalling ones read as quiet) keep their sign.
long double extended_value(std::span<const uint8_t> bytes);
// `value` as an 80-bit EXTENDED into the first 10 bytes (fewer: nothing is written): a NaN as
// the quiet NaN, every value with its sign, values beyond the format as its largest finite
// value.
void put_extended(std::span<uint8_t> bytes, long double value);

// The value a numeric kind's bytes hold (the first `kind.width` of them; fewer read as 0), in
// 80-bit precision: integers exactly, a scaled integer divided by its scale. 0 for the string.
long double client_value(const ClientKindInfo& kind, std::span<const uint8_t> bytes);

}  // namespace qv
