#include "core/client_numbers.h"

#include <cmath>

namespace qv {

uint64_t little_endian_value(std::span<const uint8_t> b) {
    uint64_t v = 0;
    for (size_t i = b.size() < 8 ? b.size() : 8; i-- > 0;) v = (v << 8) | b[i];
    return v;
}

long double extended_value(std::span<const uint8_t> b) {
    if (b.size() < 10) return 0.0L;
    const uint64_t mant = little_endian_value(b.first(8));
    const int exp = ((b[9] & 0x7F) << 8) | b[8];
    const bool negative = (b[9] & 0x80) != 0;
    long double v;
    if (exp == 0x7FFF) {
        v = (mant << 1) == 0 ? HUGE_VALL : std::nanl("");
    } else if (exp == 0) {
        v = std::ldexp(static_cast<long double>(mant), -16382 - 63);  // denormal
    } else if ((mant >> 63) == 0) {
        v = std::nanl("");  // unnormal: the processor refuses it as an invalid operand
    } else {
        v = std::ldexp(static_cast<long double>(mant), exp - 16383 - 63);
    }
    return negative ? -v : v;
}

}  // namespace qv
