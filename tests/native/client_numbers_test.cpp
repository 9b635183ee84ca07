// The codec of client numbers: little-endian integers and the x87 80-bit EXTENDED form, held
// against the host's own x87 (which reads every encoding as the client's processor does), and
// the value texts of DEBUGIE, DEBUGAE and DEBUGT for every encoding class.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "arrays/numeric_dump.h"
#include "core/client_numbers.h"
#include "core/text_forms.h"
#include "types/type_dump.h"
#include "values/insert.h"

namespace {

using Bytes = std::array<uint8_t, qv::kExtendedSize>;

constexpr uint64_t kInt = uint64_t(1) << 63;    // the explicit integer bit
constexpr uint64_t kQuiet = uint64_t(1) << 62;  // the quiet bit of a NaN

Bytes encoding(bool negative, uint16_t exponent, uint64_t mantissa) {
    Bytes b{};
    for (int i = 0; i < 8; ++i) b[size_t(i)] = uint8_t(mantissa >> (8 * i));
    const uint16_t se = uint16_t(exponent | (negative ? 0x8000 : 0));
    b[8] = uint8_t(se);
    b[9] = uint8_t(se >> 8);
    return b;
}

constexpr bool kHostIsX87 =
#if defined(__x86_64__) || defined(__i386__)
    std::numeric_limits<long double>::digits == 64;
#else
    false;
#endif

// What the processor makes of the bytes: loaded as an 80-bit operand and multiplied by one,
// so that it classifies the encoding itself (an invalid operand gives its indefinite NaN, a
// signalling NaN comes back quiet, a pseudo-denormal is taken as a denormal).
long double x87_reads(const Bytes& b) {
    long double x = 0;
    std::memcpy(&x, b.data(), b.size());
    volatile long double one = 1.0L;  // not folded at compile time: the multiplication runs
    return x * one;
}

// Same number, or both NaN; same sign either way.
bool same_reading(long double a, long double b) {
    if (std::signbit(a) != std::signbit(b)) return false;
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b;
}

// The value part of a DEBUGT member line: between " h = " and " d".
std::string type_dump_value(const Bytes& b) {
    const std::string line = qv::element_value_text(qv::ClientKind::kE, b, false);
    const size_t from = line.find(" h = ") + 5;
    return line.substr(from, line.size() - 2 - from);
}

struct EncodingCase {
    const char* name;
    Bytes bytes;
    const char* str;    // DEBUGIE's text (the STR form with 15 digits)
    const char* typed;  // DEBUGT's text (mask ",.##################"); null: not written out here
};

const std::string kPad16(16, ' ');

std::vector<EncodingCase> encoding_cases() {
    return {
        {"zero", encoding(false, 0, 0), " 0", "0.000000000000000000"},
        {"negative zero", encoding(true, 0, 0), " 0", "0.000000000000000000"},
        {"smallest denormal", encoding(false, 0, 1), " 3.64519953188247E-4951", "0.000000000000000000"},
        {"largest denormal", encoding(true, 0, kInt - 1), "-3.36210314311209E-4932", "0.000000000000000000"},
        {"pseudo-denormal", encoding(false, 0, kInt), " 3.36210314311209E-4932", "0.000000000000000000"},
        {"pseudo-denormal 1.5", encoding(true, 0, kInt | kQuiet), "-5.04315471466814E-4932", "0.000000000000000000"},
        {"normal 1", encoding(false, 0x3FFF, kInt), " 1", "1.000000000000000000"},
        {"normal -2.5", encoding(true, 0x4000, kInt | (kQuiet >> 1)), "-2.5", "-2.500000000000000000"},
        {"smallest normal", encoding(false, 1, kInt), " 3.36210314311209E-4932", "0.000000000000000000"},
        {"largest normal", encoding(false, 0x7FFE, ~uint64_t(0)), " 1.18973149535723E+4932", nullptr},
        {"unnormal 1.0", encoding(false, 0x3FFF, kQuiet), "-NAN", "                -NAN"},
        {"unnormal zero mantissa", encoding(false, 0x3FFF, 0), "-NAN", "                -NAN"},
        {"negative unnormal", encoding(true, 0x4001, kQuiet | 1), "-NAN", "                -NAN"},
        {"unnormal at exponent 1", encoding(false, 1, 1), "-NAN", "                -NAN"},
        {"infinity", encoding(false, 0x7FFF, kInt), " INF", "                 INF"},
        {"negative infinity", encoding(true, 0x7FFF, kInt), "-INF", "                -INF"},
        {"pseudo-infinity", encoding(false, 0x7FFF, 0), "-NAN", "                -NAN"},
        {"quiet NaN", encoding(false, 0x7FFF, kInt | kQuiet), " NAN", "                 NAN"},
        {"negative quiet NaN (indefinite)", encoding(true, 0x7FFF, kInt | kQuiet), "-NAN", "                -NAN"},
        {"signalling NaN", encoding(false, 0x7FFF, kInt | 1), " NAN", "                 NAN"},
        {"negative signalling NaN", encoding(true, 0x7FFF, kInt | 0x1234), "-NAN", "                -NAN"},
        {"pseudo-NaN, quiet bit", encoding(false, 0x7FFF, kQuiet), "-NAN", "                -NAN"},
        {"pseudo-NaN, signalling", encoding(false, 0x7FFF, 1), "-NAN", "                -NAN"},
    };
}

// Every encoding class reads as the processor reads it, and DEBUGIE, DEBUGAE and DEBUGT show
// it with the same text (each in its own form: DEBUGAE drops the leading blank of the STR
// form, DEBUGT writes the grouped form).
TEST(ClientNumbers, EveryEncodingClassReadsAsTheProcessorDoes) {
    for (const EncodingCase& c : encoding_cases()) {
        SCOPED_TRACE(c.name);
        const long double decoded = qv::extended_value(c.bytes);
        if (kHostIsX87) {
            const long double x87 = x87_reads(c.bytes);
            EXPECT_TRUE(same_reading(decoded, x87)) << "decoded " << decoded << ", processor " << x87;
            EXPECT_EQ(qv::str_form(x87), c.str);
        }
        EXPECT_EQ(qv::insert_value_text(qv::ClientKind::kE, c.bytes), c.str);
        const std::string str = c.str;
        EXPECT_EQ(qv::numeric_value_text(qv::ClientKind::kE, c.bytes), str.substr(str.front() == ' ' ? 1 : 0));
        const std::string typed = type_dump_value(c.bytes);
        EXPECT_EQ(typed, c.typed ? std::string(c.typed) : qv::grouped(decoded, ",.##################"));
        if (!std::isfinite(decoded))
            EXPECT_EQ(typed.substr(typed.find_first_not_of(' ')), str.substr(str.front() == ' ' ? 1 : 0));
    }
}

// Random encodings, with the exponents of the special classes (0 and all ones) and the integer
// bit's absence made common: the decoder and the processor agree on every one.
TEST(ClientNumbers, RandomEncodingsReadAsTheProcessorDoes) {
    if (!kHostIsX87) GTEST_SKIP() << "the host's long double is not the x87 80-bit form";
    std::mt19937_64 rng(20261213);
    int invalid = 0, denormal = 0, special = 0;
    for (int i = 0; i < 200000; ++i) {
        uint64_t mantissa = rng();
        if (rng() % 4 == 0) mantissa >>= rng() % 64;
        uint16_t exponent = uint16_t(rng() & 0x7FFF);
        switch (rng() % 4) {
            case 0: exponent = 0; break;
            case 1: exponent = 0x7FFF; break;
            default: break;
        }
        const Bytes b = encoding(rng() & 1, exponent, mantissa);
        const long double decoded = qv::extended_value(b);
        const long double x87 = x87_reads(b);
        ASSERT_TRUE(same_reading(decoded, x87))
            << "exponent " << exponent << " mantissa " << mantissa << ": decoded " << decoded << ", processor " << x87;
        invalid += exponent != 0 && (mantissa & kInt) == 0;
        denormal += exponent == 0;
        special += exponent == 0x7FFF;
    }
    EXPECT_GT(invalid, 10000);
    EXPECT_GT(denormal, 10000);
    EXPECT_GT(special, 10000);
}

// Writing and reading back: every proper value comes back bit for bit; what the processor
// reads from the written bytes is the value written.
TEST(ClientNumbers, ExtendedWrittenReadsBack) {
    std::mt19937_64 rng(7);
    std::vector<long double> values = {0.0L, -0.0L, 1.0L, -2.5L, std::numeric_limits<long double>::denorm_min(),
                                       std::numeric_limits<long double>::min(), std::numeric_limits<long double>::max(),
                                       std::numeric_limits<long double>::infinity(),
                                       -std::numeric_limits<long double>::infinity()};
    for (int i = 0; i < 2000; ++i)
        values.push_back(std::ldexp(static_cast<long double>(rng()), int(rng() % 32000) - 16000 - 63));
    for (long double v : values) {
        Bytes b{};
        qv::put_extended(b, v);
        EXPECT_TRUE(same_reading(qv::extended_value(b), v)) << static_cast<double>(v);
        if (kHostIsX87) {
            EXPECT_TRUE(same_reading(x87_reads(b), v)) << static_cast<double>(v);
        }
    }
    Bytes nan{};
    qv::put_extended(nan, -std::numeric_limits<long double>::quiet_NaN());
    EXPECT_EQ(nan, encoding(true, 0x7FFF, kInt | kQuiet));
    // Too few bytes: nothing written, and nothing read.
    std::array<uint8_t, 9> shorter{};
    qv::put_extended(shorter, 1.0L);
    EXPECT_EQ(shorter, (std::array<uint8_t, 9>{}));
    EXPECT_EQ(qv::extended_value(shorter), 0.0L);
}

TEST(ClientNumbers, LittleEndianIntegers) {
    const std::array<uint8_t, 10> b = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88, 0xAA, 0xBB};
    const std::span<const uint8_t> s(b);
    EXPECT_EQ(qv::little_endian_value(s.first(0)), 0u);
    EXPECT_EQ(qv::little_endian_value(s.first(1)), 0x01u);
    EXPECT_EQ(qv::little_endian_value(s.first(2)), 0x0201u);
    EXPECT_EQ(qv::little_endian_value(s.first(4)), 0x04030201u);
    EXPECT_EQ(qv::little_endian_value(s), 0x8807060504030201u);  // the first 8 only
    EXPECT_EQ(qv::signed_little_endian_value(s.first(8)), -int64_t(0x77F8F9FAFBFCFDFF));
    EXPECT_EQ(qv::signed_little_endian_value(s.subspan(7, 1)), -120);
    EXPECT_EQ(qv::signed_little_endian_value(s.subspan(8, 2)), int16_t(0xBBAA));
    EXPECT_EQ(qv::signed_little_endian_value(s.first(3)), 0x030201);
    EXPECT_EQ(qv::signed_little_endian_value(s.first(0)), 0);

    std::array<uint8_t, 10> out{};
    qv::put_little_endian(std::span<uint8_t>(out).first(3), 0xAABBCCDDEEu);
    EXPECT_EQ(out, (std::array<uint8_t, 10>{0xEE, 0xDD, 0xCC, 0, 0, 0, 0, 0, 0, 0}));
    qv::put_little_endian(out, 0x0102030405060708u);  // never more than 8 bytes
    EXPECT_EQ(out, (std::array<uint8_t, 10>{8, 7, 6, 5, 4, 3, 2, 1, 0, 0}));
}

}  // namespace
