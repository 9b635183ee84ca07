// The STR and grouped forms work out only the digits they need; here they are held against
// GNU MPFR's exact decimal expansion of the same binary value, rounded and written by the rules
// of the forms as they are stated (not as the forms' own code does it), on the hard cases
// (denormals, the largest values, ties, runs of 9s and 0s) and on seeded random values over the
// whole 80-bit range.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/decimal_digits.h"
#include "core/text_forms.h"

namespace {

// ---- the oracle: every decimal digit of the binary value ----------------------------------

struct Expansion {
    std::string digits;  // no leading, no trailing zeros
    long point = 0;      // value = 0.digits x 10^point
};

// The exact expansion of a finite magnitude above zero. A binary value with k places after the
// point has exactly k decimals, so asking MPFR for the integer digits plus k digits leaves
// nothing to round; its inexact flag confirms it.
Expansion expand_fully(long double magnitude) {
    mpfr_t x;
    mpfr_init2(x, std::numeric_limits<long double>::digits);
    EXPECT_EQ(mpfr_set_ld(x, magnitude, MPFR_RNDN), 0) << "the 80-bit value fits MPFR's 64 bits";
    const long exponent = mpfr_get_exp(x);  // x = 0.1... x 2^exponent
    const long bits = mpfr_min_prec(x);     // its lowest 1 is the bit of 2^(exponent - bits)
    const long integer_digits = exponent > 0 ? exponent * 30103 / 100000 + 2 : 1;
    const long places = bits > exponent ? bits - exponent : 0;
    mpfr_clear_inexflag();
    mpfr_exp_t point = 0;
    char* text = mpfr_get_str(nullptr, &point, 10, size_t(std::max(2L, integer_digits + places)), x, MPFR_RNDN);
    EXPECT_FALSE(mpfr_inexflag_p()) << "MPFR rounded the expansion";
    Expansion out;
    out.digits = text;
    out.point = long(point);
    mpfr_free_str(text);
    mpfr_clear(x);
    out.digits.erase(out.digits.find_last_not_of('0') + 1);
    return out;
}

// ---- the forms, as their rules state them ---------------------------------------------------

// One more in the last place of a digit string; a carry out of the first digit makes it "1"
// and moves the point (the string is all zeros after it, dropped later).
void round_up(std::string& digits, long& point) {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i > 0) {
        ++digits[i - 1];
    } else {
        digits.insert(digits.begin(), '1');
        ++point;
    }
}

bool is_odd(char digit) { return (digit - '0') % 2 == 1; }

// STR form: sign place; n significant digits, the digit after the n-th deciding alone (below 5
// down, above 5 up, 5 to the even neighbour whatever follows); trailing zeros dropped; then
// whole number, fraction, or exponent form.
std::string ref_str(long double v, const Expansion& x, int asked) {
    const long n = (asked < 1 || asked > 18) ? 18 : asked;
    std::string out = v < 0 ? "-" : " ";
    if (v == 0) return out + "0";
    std::string d = x.digits;
    long point = x.point;
    if (long(d.size()) > n) {
        const char next = d[size_t(n)];
        d.resize(size_t(n));
        if (next > '5' || (next == '5' && is_odd(d.back()))) round_up(d, point);
        d.erase(d.find_last_not_of('0') + 1);
    }
    const long m = long(d.size());
    if (point >= m && point <= n) return out + d + std::string(size_t(point - m), '0');  // whole
    if (point < m && m - point <= n) {                                                   // m - point decimals
        if (point > 0) return out + d.substr(0, size_t(point)) + "." + d.substr(size_t(point));
        return out + "." + std::string(size_t(-point), '0') + d;
    }
    out += d.substr(0, 1);
    if (m > 1) out += "." + d.substr(1);
    const long e = point - 1;
    std::string digits = std::to_string(e < 0 ? -e : e);
    if (digits.size() < 2) digits.insert(0, "0");
    return out + (e < 0 ? "E-" : "E+") + digits;
}

// Grouped form: the field of "#", "," and "." (a "," switches separators on, the "#" after "."
// count the decimals); rounded to the decimals, exactly one half to the even neighbour, more
// up; "0" for an integer part 0 unless the minus sign takes its place; right-aligned in the
// field's width; the mask's characters before and after the field copied around it.
std::string ref_grouped(long double v, const Expansion& x, std::string_view mask) {
    const auto in_field = [](char c) { return c == '#' || c == ',' || c == '.'; };
    size_t start = 0;
    while (start < mask.size() && !in_field(mask[start])) ++start;
    size_t end = start;
    while (end < mask.size() && in_field(mask[end])) ++end;
    const std::string_view field = mask.substr(start, end - start);
    const size_t dot = field.find('.');
    const bool separators = field.substr(0, dot).find(',') != std::string_view::npos;
    long decimals = 0;
    if (dot != std::string_view::npos)
        for (char c : field.substr(dot)) decimals += c == '#';

    // The digits of |v| x 10^decimals that lie before the point, then the part dropped.
    std::string kept;
    long kept_point = 0;
    if (v != 0) {
        const long before = x.point + decimals;  // digits of the expansion before that point
        const long size = long(x.digits.size());
        if (before >= size) {
            kept = x.digits + std::string(size_t(before - size), '0');
        } else if (before >= 0) {
            kept = x.digits.substr(0, size_t(before));
            // The dropped part, as a fraction of the last place: 0.5 exactly when it is the one
            // digit 5 (the expansion has no trailing zeros).
            const std::string dropped = x.digits.substr(size_t(before));
            const bool half = dropped == "5";
            const bool above_half = dropped[0] > '5' || (dropped[0] == '5' && !half);
            if (above_half || (half && !kept.empty() && is_odd(kept.back()))) {
                if (kept.empty()) kept = "0";
                round_up(kept, kept_point);
            }
        }
        // before < 0: below a tenth of the last place, nothing is kept.
    }
    kept.erase(0, std::min(kept.find_first_not_of('0'), kept.size()));
    const bool negative = v < 0 && !kept.empty();  // what rounds to zero is zero
    if (long(kept.size()) < decimals + 1) kept.insert(0, size_t(decimals + 1 - long(kept.size())), '0');
    std::string integer = kept.substr(0, kept.size() - size_t(decimals));
    const std::string fraction = kept.substr(integer.size());
    if (negative && integer == "0") {
        integer.clear();
    } else if (separators) {
        for (long at = long(integer.size()) - 3; at > 0; at -= 3) integer.insert(size_t(at), ",");
    }
    std::string body = (negative ? "-" : "") + integer;
    if (dot != std::string_view::npos) body += "." + fraction;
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
    // A 5 after the last shown digit with more digits behind it, after an odd and an even digit,
    // at every digit count of the STR form, and runs of 9s a rounding carries through.
    for (int n = 1; n <= 18; ++n) {
        for (const char* last : {"3", "4", "9"}) {
            const std::string digits = std::string(size_t(n - 1), '1') + last;
            for (const char* tail : {"5", "51", "500001", "49999", "50000000000000000000001"}) {
                out.push_back(std::strtold(("0." + digits + tail).c_str(), nullptr));
                out.push_back(std::strtold((digits + tail + "e-3").c_str(), nullptr));
            }
        }
        out.push_back(std::strtold(("0." + std::string(size_t(n), '9') + "5").c_str(), nullptr));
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
    for (long double zero : {0.0L, -0.0L}) {
        for (int digits = -1; digits <= 20; ++digits) ASSERT_EQ(qv::str_form(zero, digits), ref_str(zero, {}, digits));
        for (const char* mask : kMasks) ASSERT_EQ(qv::grouped(zero, mask), ref_grouped(zero, {}, mask)) << mask;
    }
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
