// A client VARIANT after the shell has followed its by-reference chain.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace qv {

// The type codes of a VARIANT that the library reads.
enum VariantType : uint16_t {
    kVariantEmpty = 0,
    kVariantInt16 = 2,
    kVariantInt32 = 3,
    kVariantSingle = 4,
    kVariantDouble = 5,
    kVariantCurrency = 6,
    kVariantDate = 7,
    kVariantString = 8,
    kVariantDispatch = 9,
    kVariantError = 10,
    kVariantBool = 11,
    kVariantUnknown = 13,
    kVariantInt8 = 16,
    kVariantUInt8 = 17,
    kVariantUInt16 = 18,
    kVariantUInt32 = 19,
    kVariantInt64 = 20,
    kVariantUInt64 = 21,
    kVariantHresult = 25,
    kVariantPointer = 26,
};

struct VariantValue {
    // Type code with the by-reference flag already resolved (flags 0x1000/0x2000/0x8000 are kept).
    uint16_t type = 0;
    // The 8-byte value field (little-endian), for the resolved value.
    std::array<uint8_t, 8> bytes{};
    // For kVariantString: the text converted to the ANSI code page.
    std::string text;
    // The client's VARIANT referred to its value by reference (a string by reference is not
    // a string for the decisions that look at the kind of an argument).
    bool by_ref = false;

    bool empty() const { return type == kVariantEmpty; }
    // Left out by the caller: empty and held by the VARIANT itself (a reference to an empty
    // value is a value).
    bool omitted() const { return type == kVariantEmpty && !by_ref; }
};

// Number of a VARIANT (0 for strings, vectors, arrays and unknown types).
long double variant_number(const VariantValue& v);
// Text of a VARIANT: only kVariantString gives text.
std::string variant_text(const VariantValue& v);

// Builders, used by tests and the shell.
VariantValue variant_empty();
VariantValue variant_i32(int32_t v, uint16_t type = kVariantInt32);
VariantValue variant_double(double v);
VariantValue variant_string(std::string s);

}  // namespace qv
