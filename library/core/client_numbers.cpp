// The codec of client numbers: little-endian integers and the x87 80-bit form, both ways.
#include "core/client_numbers.h"

#include <bit>
#include <cmath>
#include <limits>

namespace qv {

namespace {

// The x87 bias: a biased exponent of 16383 stands for 2^0, so a value is mantissa x 2^(exp - 16383
// - 63). For example, 1.0 is exponent 16383 with mantissa 2^63, which gives 2^63 x 2^-63 = 1.
constexpr int kExtBias = 16383;
constexpr int kExtMantissaBits = 63;  // below the explicit integer bit
constexpr unsigned kExtExponentMask = 0x7FFF;
constexpr unsigned kExtSignBit = 0x8000;
constexpr uint64_t kExtIntegerBit = uint64_t(1) << 63;
constexpr uint64_t kExtQuietBit = uint64_t(1) << 62;

}  // namespace

uint64_t little_endian_value(std::span<const uint8_t> b) {
    uint64_t v = 0;
    // Runs from the highest index down so that byte 0 ends up lowest, and ignores bytes past the
    // 8th. For example, {0x34, 0x12} gives 0x1234.
    for (size_t i = b.size() < 8 ? b.size() : 8; i-- > 0;) v = (v << 8) | b[i];
    return v;
}

int64_t signed_little_endian_value(std::span<const uint8_t> b) {
    const size_t n = b.size() < 8 ? b.size() : 8;
    if (n == 0) return 0;
    // Moves the value's top byte to bits 56 to 63 so that the arithmetic right shift copies its
    // sign bit down. For example, two bytes 0xFE 0xFF shift by 48 and come back as -2.
    const unsigned shift = unsigned(64 - 8 * n);
    return std::bit_cast<int64_t>(little_endian_value(b) << shift) >> shift;
}

void put_little_endian(std::span<uint8_t> b, uint64_t v) {
    for (size_t i = 0; i < b.size() && i < 8; ++i, v >>= 8) b[i] = uint8_t(v & 0xFF);
}

long double extended_value(std::span<const uint8_t> b) {
    if (b.size() < kExtendedSize) return 0.0L;
    const uint64_t mant = little_endian_value(b.first(8));
    const auto se = unsigned(little_endian_value(b.subspan(8, 2)));
    const unsigned exp = se & kExtExponentMask;
    const bool negative = (se & kExtSignBit) != 0;
    // Tested before the 0x7FFF case so that a pseudo-infinity gives indefinite rather than
    // infinity.
    if (exp != 0 && (mant & kExtIntegerBit) == 0) {
        // Unnormal, pseudo-infinity or pseudo-NaN: an invalid operand, for which the processor
        // (invalid operation masked) delivers its indefinite value.
        return -std::numeric_limits<long double>::quiet_NaN();
    }
    long double v;
    if (exp == kExtExponentMask) {
        // The integer bit is masked out, so any other mantissa bit, quiet or signalling, makes a
        // NaN.
        v = (mant & ~kExtIntegerBit) == 0 ? std::numeric_limits<long double>::infinity()
                                          : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // Exponent 0 (zero, denormal, pseudo-denormal) scales like exponent 1.
        v = std::ldexp(static_cast<long double>(mant), int(exp == 0 ? 1 : exp) - kExtBias - kExtMantissaBits);
    }
    return negative ? -v : v;
}

void put_extended(std::span<uint8_t> b, long double v) {
    if (b.size() < kExtendedSize) return;
    unsigned se = std::signbit(v) ? kExtSignBit : 0;
    uint64_t mant = 0;
    if (std::isnan(v)) {
        se |= kExtExponentMask;
        mant = kExtIntegerBit | kExtQuietBit;
    } else if (std::isinf(v)) {
        se |= kExtExponentMask;
        mant = kExtIntegerBit;
    } else if (v != 0) {
        const long double a = std::fabs(v);
        int e = 0;
        const long double f = std::frexp(a, &e);  // a = f * 2^e, f in [0.5, 1)
        // frexp gives 0.5 <= f < 1, but the x87 form is 1.xxx x 2^(e-1), hence e - 1. For example,
        // 1.0 gives f = 0.5, e = 1, and a biased exponent of 16383.
        int biased = e - 1 + kExtBias;
        // Exponent 0x7FFF is reserved for infinities and NaNs, so an overflow stops at 0x7FFE with
        // every mantissa bit set.
        if (biased >= int(kExtExponentMask)) {
            biased = int(kExtExponentMask) - 1;  // beyond the format: its largest finite value
            mant = ~uint64_t(0);
        } else if (biased <= 0) {
            biased = 0;
            // A denormal is stored at exponent 0 with the integer bit clear, scaled as exponent 1,
            // which matches how extended_value decodes it.
            mant = static_cast<uint64_t>(std::ldexp(a, kExtBias - 1 + kExtMantissaBits));
        } else {
            // f in [0.5, 1) times 2^64 lands in [2^63, 2^64), so the explicit integer bit is set.
            // For example, 0.5 becomes 2^63.
            mant = static_cast<uint64_t>(std::ldexp(f, 64));
        }
        se |= unsigned(biased);
    }
    // The mantissa goes to bytes 0 to 7 and the sign with the exponent to bytes 8 and 9.
    put_little_endian(b.first(8), mant);
    put_little_endian(b.subspan(8, 2), se);
}

long double client_value(const ClientKindInfo& k, std::span<const uint8_t> bytes) {
    if (bytes.size() < k.width) return 0.0L;
    const std::span<const uint8_t> b = bytes.first(k.width);
    switch (k.storage) {
        case ClientStorage::kInteger:
            return k.is_signed ? static_cast<long double>(signed_little_endian_value(b))
                               : static_cast<long double>(little_endian_value(b));
        case ClientStorage::kScaled:
            // For example, CURRENCY bytes holding 12345 give 12345 / 10000 = 1.2345.
            return static_cast<long double>(signed_little_endian_value(b)) / k.scale;
        case ClientStorage::kSingle:
            // Reinterprets the four bytes' bits as a float and does not convert the integer.
            return std::bit_cast<float>(uint32_t(little_endian_value(b)));
        case ClientStorage::kDouble:
            return std::bit_cast<double>(little_endian_value(b));
        case ClientStorage::kExtended:
            return extended_value(b);
        // The string's bytes are a handle, not a number, so it falls through to 0.
        case ClientStorage::kString:
            break;
    }
    return 0.0L;
}

}  // namespace qv
