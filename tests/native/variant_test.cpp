// The number of a Boolean VARIANT: its 16-bit value only, whatever the rest of the value
// field holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "core/variant.h"

namespace {

qv::VariantValue boolean(std::initializer_list<uint8_t> bytes) {
    qv::VariantValue v;
    v.type = 11;
    size_t i = 0;
    for (uint8_t b : bytes) v.bytes[i++] = b;
    return v;
}

TEST(Variant, BooleanIsItsSixteenBits) {
    const struct {
        qv::VariantValue v;
        long double expected;
    } cases[] = {
        {boolean({0xFF, 0xFF}), -1.0L},                          // true
        {boolean({0xFF, 0xFF, 0x00, 0x00}), -1.0L},              // true, upper bytes clear
        {boolean({0xFF, 0xFF, 0x12, 0x34, 0x56, 0x78}), -1.0L},  // true, stray bytes after it
        {boolean({0x00, 0x00, 0xFF, 0xFF}), 0.0L},               // false, stray bytes after it
        {boolean({0x00, 0x00, 0x14, 0x00}), 0.0L},
        {boolean({0x01, 0x00, 0xFF, 0xFF}), 1.0L},               // a non-standard true keeps its value
        {boolean({0x00, 0x80, 0x01}), -32768.0L},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::variant_number(c.v), c.expected);
}

}  // namespace
