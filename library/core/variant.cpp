// Number and text of a client VARIANT.
#include "core/variant.h"

#include <bit>
#include <span>
#include <utility>

#include "core/client_numbers.h"

namespace qv {

namespace {

// The first `bytes` bytes of the value field, little-endian.
uint64_t le_bits(const VariantValue& v, size_t bytes) {
    return little_endian_value(std::span<const uint8_t>(v.bytes).first(bytes));
}

void put_le(VariantValue& v, uint64_t bits, size_t bytes) {
    put_little_endian(std::span<uint8_t>(v.bytes).first(bytes), bits);
}

}  // namespace

long double variant_number(const VariantValue& v) {
    switch (v.type) {
        case kVariantInt16:
        case kVariantBool:  // Boolean: 16 bits, true is -1; the rest of the value field is not part of it
            return static_cast<int16_t>(le_bits(v, 2));
        case kVariantInt32:
        case kVariantError:
        case kVariantHresult:
            return static_cast<int32_t>(le_bits(v, 4));
        case kVariantSingle:
            return std::bit_cast<float>(static_cast<uint32_t>(le_bits(v, 4)));
        case kVariantDouble:
        case kVariantDate:
            return std::bit_cast<double>(le_bits(v, 8));
        case kVariantCurrency:
            return static_cast<long double>(static_cast<int64_t>(le_bits(v, 8))) / 10000.0L;
        case kVariantInt8:
            return static_cast<int8_t>(le_bits(v, 1));
        case kVariantUInt8:
            return static_cast<uint8_t>(le_bits(v, 1));
        case kVariantUInt16:
            return static_cast<uint16_t>(le_bits(v, 2));
        case kVariantUInt32:
            return static_cast<uint32_t>(le_bits(v, 4));
        case kVariantInt64:
            return static_cast<long double>(static_cast<int64_t>(le_bits(v, 8)));
        case kVariantUInt64:
            // The unsigned 64-bit type: read unsigned so values from 2^63 up keep their size.
            return static_cast<long double>(le_bits(v, 8));
        case kVariantDispatch:
        case kVariantUnknown:
        case kVariantPointer:
            return static_cast<uint32_t>(le_bits(v, 4));
        default:
            // Strings, vectors, arrays, reserved flags and unknown types have no number.
            return 0.0L;
    }
}

std::string variant_text(const VariantValue& v) {
    return v.type == kVariantString ? v.text : std::string();
}

VariantValue variant_empty() {
    return VariantValue{};
}

VariantValue variant_i32(int32_t value, uint16_t type) {
    VariantValue v;
    v.type = type;
    put_le(v, static_cast<uint32_t>(value), 4);
    return v;
}

VariantValue variant_double(double value) {
    VariantValue v;
    v.type = kVariantDouble;
    put_le(v, std::bit_cast<uint64_t>(value), 8);
    return v;
}

VariantValue variant_string(std::string s) {
    VariantValue v;
    v.type = kVariantString;
    v.text = std::move(s);
    return v;
}

}  // namespace qv
