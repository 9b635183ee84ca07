// The STR and grouped forms work out only the digits they need; here they are held against
// the straightforward algorithm that expands every digit of the binary value (slow for large
// exponents, but plainly exact), on random values over the whole 80-bit range and on the
// edges: denormals, the largest values, ties.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/decimal_digits.h"
#include "core/text_forms.h"

namespace {

// ---- reference: the full exact expansion -----------------------------------------------

struct Expansion {
    std::string digits;  // no leading, no trailing zeros
    int point = 0;       // value = 0.digits x 10^point
};

Expansion expand_fully(long double v) {
    int e = 0;
    const long double f = std::frexp(v, &e);
    uint64_t mant = static_cast<uint64_t>(std::ldexp(f, 64));
    int exp2 = e - 64;
    while ((mant & 1u) == 0 && exp2 < 0) {
        mant >>= 1;
        ++exp2;
    }
    // Base 10^9, little-endian: mant x 2^exp2, or mant x 5^k / 10^k.
    std::vector<uint32_t> limbs;
    for (uint64_t m = mant; m != 0 || limbs.empty(); m /= 1000000000u) limbs.push_back(uint32_t(m % 1000000000u));
    const auto mul = [&limbs](uint32_t factor) {
        uint64_t carry = 0;
        for (auto& l : limbs) {
            const uint64_t t = uint64_t(l) * factor + carry;
            l = uint32_t(t % 1000000000u);
            carry = t / 1000000000u;
        }
        for (; carry != 0; carry /= 1000000000u) limbs.push_back(uint32_t(carry % 1000000000u));
    };
    int frac_digits = 0;
    if (exp2 >= 0) {
        int left = exp2;
        for (; left >= 29; left -= 29) mul(1u << 29);
        if (left > 0) mul(1u << left);
    } else {
        frac_digits = -exp2;
        int left = -exp2;
        for (; left >= 13; left -= 13) mul(1220703125u);  // 5^13
        uint32_t rest = 1;
        while (left-- > 0) rest *= 5;
        mul(rest);
    }
    std::string s = std::to_string(limbs.back());
    for (size_t i = limbs.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(limbs[i]);
        s += std::string(9 - part.size(), '0') + part;
    }
    Expansion x;
    x.point = int(s.size()) - frac_digits;
    x.digits = s.substr(0, s.find_last_not_of('0') + 1);
    return x;
}

bool increment(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// STR form from the full expansion: the digit after the n-th decides, a 5 goes to even.
std::string ref_str(long double v, const Expansion& full, int digits) {
    const int n = (digits <= 0 || digits > 18) ? 18 : digits;
    std::string out(1, v < 0 ? '-' : ' ');
    Expansion d = full;
    if (int(d.digits.size()) > n) {
        const char next = d.digits[size_t(n)];
        d.digits.resize(size_t(n));
        const bool odd = ((d.digits.back() - '0') & 1) != 0;
        if ((next > '5' || (next == '5' && odd)) && increment(d.digits)) {
            ++d.point;
            d.digits.pop_back();
        }
        d.digits.erase(d.digits.find_last_not_of('0') + 1);
    }
    const int m = int(d.digits.size()), p = d.point;
    if (p >= m) {
        if (p <= n) return out + d.digits + std::string(size_t(p - m), '0');
    } else if (m - p <= n) {
        if (p > 0) return out + d.digits.substr(0, size_t(p)) + "." + d.digits.substr(size_t(p));
        return out + "." + std::string(size_t(-p), '0') + d.digits;
    }
    out += d.digits[0];
    if (m > 1) out += "." + d.digits.substr(1);
    const int e = p - 1;
    std::string es = std::to_string(e < 0 ? -e : e);
    if (es.size() < 2) es.insert(0, "0");
    return out + (e < 0 ? "E-" : "E+") + es;
}

// Grouped form from the full expansion: rounded to the mask's decimals, ties to even.
std::string ref_grouped(long double v, const Expansion& full, std::string_view mask) {
    const auto in_field = [](char c) { return c == '#' || c == ',' || c == '.'; };
    size_t start = 0;
    while (start < mask.size() && !in_field(mask[start])) ++start;
    size_t end = start;
    while (end < mask.size() && in_field(mask[end])) ++end;
    const std::string_view field = mask.substr(start, end - start);
    bool separators = false, seen_point = false;
    int decimals = 0;
    for (char c : field) {
        if (c == '.') seen_point = true;
        else if (!seen_point && c == ',') separators = true;
        else if (seen_point && c == '#') ++decimals;
    }
    std::string scaled;
    bool negative = v < 0;
    if (v != 0) {
        const int keep = full.point + decimals, size = int(full.digits.size());
        if (keep >= size) {
            scaled = full.digits + std::string(size_t(keep - size), '0');
        } else if (keep >= 0) {
            scaled = full.digits.substr(0, size_t(keep));
            const char dropped = full.digits[size_t(keep)];
            const bool more = size > keep + 1;
            const bool odd = !scaled.empty() && ((scaled.back() - '0') & 1) != 0;
            if (dropped > '5' || (dropped == '5' && (more || odd))) {
                if (scaled.empty()) scaled = "0";
                increment(scaled);
            }
        }
    }
    const size_t nz = scaled.find_first_not_of('0');
    scaled = nz == std::string::npos ? std::string() : scaled.substr(nz);
    if (scaled.empty()) negative = false;
    if (scaled.size() < size_t(decimals) + 1) scaled.insert(0, size_t(decimals) + 1 - scaled.size(), '0');
    std::string int_part = scaled.substr(0, scaled.size() - size_t(decimals));
    const std::string frac_part = scaled.substr(int_part.size());
    if (int_part == "0" && negative) {
        int_part.clear();
    } else if (separators) {
        std::string g;
        for (size_t i = 0; i < int_part.size(); ++i) {
            if (i > 0 && (int_part.size() - i) % 3 == 0) g += ',';
            g += int_part[i];
        }
        int_part = g;
    }
    std::string body = int_part;
    if (seen_point) body += "." + frac_part;
    if (negative) body.insert(0, "-");
    if (body.size() < field.size()) body.insert(0, field.size() - body.size(), ' ');
    return std::string(mask.substr(0, start)) + body + std::string(mask.substr(end));
}

// ---- the values --------------------------------------------------------------------------

std::vector<long double> values() {
    std::vector<long double> out = {
        LDBL_TRUE_MIN,
        2 * LDBL_TRUE_MIN,
        3 * LDBL_TRUE_MIN,
        std::nextafter(LDBL_MIN, 0.0L),  // largest denormal
        LDBL_MIN,
        std::nextafter(LDBL_MIN, 1.0L),
        LDBL_MAX,
        std::nextafter(LDBL_MAX, 0.0L),
        std::ldexp(1.0L, 16383),
        std::ldexp(1.0L, 64),
        std::ldexp(1.0L, 64) - 1,
        std::ldexp(1.0L, 63) + 1,
        0.5L,
        0.1L,
        1.0L / 3.0L,
        2.0L / 3.0L,
        123456789012345678.0L,
        999999999999999999.0L,
        9999999999999999999.0L,
        static_cast<long double>(0.1f),
        static_cast<long double>(2.675),
        1e-18L,
        5e-19L,
        4.9999999999999999e-19L,
        5e-3L,
        4.99999e-3L,
        1e4000L,
        1e-4000L,
        std::nextafter(1.0L, 0.0L),
        std::nextafter(1.0L, 2.0L),
    };
    // Powers of ten and their neighbours: digit runs of 9s and 0s.
    for (int p = -4950; p <= 4930; p += 97) {
        const long double t = std::pow(10.0L, static_cast<long double>(p));
        out.push_back(t);
        out.push_back(std::nextafter(t, 0.0L));
        out.push_back(std::nextafter(t, LDBL_MAX));
    }
    // Exact ties for every digit position of the forms: odd multiples of 2^-t.
    for (int t = 1; t <= 20; ++t)
        for (int i = 0; i < 12; ++i) out.push_back(std::ldexp(static_cast<long double>(2 * i + 1), -t));
    for (int i = 0; i < 40; ++i) out.push_back(static_cast<long double>(2 * i + 1) * 0.125L + 1000.0L);
    // Random values over the whole range: any mantissa length, any exponent (denormals below).
    std::mt19937_64 rng(20240611);
    for (int i = 0; i < 400; ++i) {
        uint64_t mant = rng() >> (rng() % 64);
        if (mant == 0) mant = 1;
        const int exponent = int(rng() % (16320 + 16445 + 1)) - 16445;
        const long double v = std::ldexp(static_cast<long double>(mant), exponent);
        if (std::isfinite(v) && v != 0) out.push_back(v);
    }
    // Values of everyday size, where the forms are used most.
    for (int i = 0; i < 200; ++i) {
        const long double v = std::ldexp(static_cast<long double>(rng()), int(rng() % 160) - 128);
        if (v != 0) out.push_back(v);
    }
    return out;
}

const char* const kMasks[] = {",.##", ",.####", ",.########", ",.################", ",.##################",
                              "######, ", ",", " ,", "#.#", "x#,###.###y", ",.######################"};

TEST(TextFormsExact, SameAsFullExpansion) {
    int compared = 0;
    for (long double magnitude : values()) {
        const Expansion full = expand_fully(magnitude);
        for (long double v : {magnitude, -magnitude}) {
            for (int digits = -1; digits <= 20; ++digits) {
                ASSERT_EQ(qv::str_form(v, digits), ref_str(v, full, digits))
                    << "digits " << digits << " value " << full.digits.substr(0, 30) << "e" << full.point;
                ++compared;
            }
            for (const char* mask : kMasks) {
                ASSERT_EQ(qv::grouped(v, mask), ref_grouped(v, full, mask))
                    << "mask " << mask << " value " << full.digits.substr(0, 30) << "e" << full.point;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 30000);
}

// Values that are exactly doubles or singles (the client's SINGLE and DOUBLE) take a shorter
// road to their digits; they must come out the same: random bit patterns (denormals
// included), ties of the 16th digit, and runs of 9s that a rounding carry runs through.
TEST(TextFormsExact, DoublesAndSinglesSameAsFullExpansion) {
    std::vector<long double> doubles = {
        1234567890123455.0L, 1234567890123465.0L, 999999999999999.5L, 99999999999999.95L,
        static_cast<long double>(std::nextafter(1.0, 0.0)), static_cast<long double>(std::nextafter(1e23, 0.0)),
        static_cast<long double>(0.3), static_cast<long double>(DBL_TRUE_MIN), static_cast<long double>(DBL_MAX),
        static_cast<long double>(DBL_MIN), static_cast<long double>(FLT_TRUE_MIN), static_cast<long double>(FLT_MAX),
    };
    std::mt19937_64 rng(20240612);
    for (int i = 0; i < 300; ++i) {
        double d;
        const uint64_t bits = rng() & ~(uint64_t(1) << 63);
        std::memcpy(&d, &bits, 8);
        if (std::isfinite(d) && d != 0) doubles.push_back(d);
        float f;
        const uint32_t fbits = uint32_t(rng()) & 0x7FFFFFFFu;
        std::memcpy(&f, &fbits, 4);
        if (std::isfinite(f) && f != 0) doubles.push_back(f);
    }
    // Everyday values: short decimals, and values with digits to cut at every place.
    for (int i = 1; i < 200; ++i) {
        doubles.push_back(static_cast<long double>(double(i) * 0.37 - 50.0));
        doubles.push_back(static_cast<long double>(double(i) * 1e-7 + 1e22));
        doubles.push_back(static_cast<long double>(double(i) * 0.37 - 50.0 + 1.0 / double(i)));
    }
    for (long double magnitude : doubles) {
        const Expansion full = expand_fully(std::fabs(magnitude));
        for (long double v : {std::fabs(magnitude), -std::fabs(magnitude)})
            for (int digits = -1; digits <= 20; ++digits)
                ASSERT_EQ(qv::str_form(v, digits), ref_str(v, full, digits))
                    << "digits " << digits << " value " << full.digits.substr(0, 30) << "e" << full.point;
    }
}

// The digits themselves: a prefix of the full expansion, at least as many as asked, and the
// flag for what follows.
TEST(TextFormsExact, LeadingDigitsArePrefixOfFullExpansion) {
    for (long double v : values()) {
        const Expansion full = expand_fully(v);
        for (int want : {1, 2, 19, 41, 200}) {
            const qv::DecimalDigits d = qv::decimal_digits(v, want);
            ASSERT_EQ(d.point, full.point);
            if (d.more) {
                ASSERT_GE(d.digits.size(), size_t(want));
                ASSERT_GT(full.digits.size(), d.digits.size());
                ASSERT_EQ(full.digits.compare(0, d.digits.size(), d.digits), 0);
                // What follows is not all zeros.
                ASSERT_NE(full.digits.find_first_not_of('0', d.digits.size()), std::string::npos);
            } else {
                ASSERT_EQ(d.digits, full.digits);
            }
        }
    }
}

}  // namespace
