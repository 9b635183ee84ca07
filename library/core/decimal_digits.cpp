// Exact leading decimal digits of an 80-bit value, v = m x 2^e with a 64-bit integer m.
//
// Whole numbers (e >= 0): the grouped forms show every digit of m x 2^e, so the number is
// built in base 10^9 as (m x 2^b) x 2^(256 a) from a table of the powers 2^(256 a): one
// short-by-long product instead of one pass over the number per 29 bits.
//
// Fractions (e = -k < 0, m odd): v = m x 5^k / 10^k. N = m x 5^k is odd, so it has no trailing
// zeros and any digit dropped from its end leaves non-zero digits behind. Only its first digits
// are wanted: floor(N / 10^j) = floor(m x 5^(k-j) / 2^j) is an exact binary product shifted
// right, with 5^(k-j) from a table of the powers 5^(64 c). The cost follows the digits asked
// for, not the exponent.
#include "core/decimal_digits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qv {

namespace {

// ---- binary naturals, little-endian 32-bit words -----------------------------------------

using Words = std::vector<uint32_t>;

void trim(Words& a) {
    while (a.size() > 1 && a.back() == 0) a.pop_back();
}

void mul_word(Words& a, uint32_t factor) {
    uint64_t carry = 0;
    for (auto& w : a) {
        const uint64_t t = uint64_t(w) * factor + carry;
        w = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    if (carry != 0) a.push_back(static_cast<uint32_t>(carry));
}

void mul_pow5(Words& a, int r) {
    for (; r >= 13; r -= 13) mul_word(a, 1220703125u);  // 5^13
    uint32_t f = 1;
    while (r-- > 0) f *= 5;
    if (f != 1) mul_word(a, f);
}

// Rows run over the shorter factor.
Words mul_bin(const Words& x, const Words& y) {
    const Words& a = x.size() >= y.size() ? x : y;
    const Words& b = x.size() >= y.size() ? y : x;
    Words r(a.size() + b.size(), 0);
    for (size_t i = 0; i < b.size(); ++i) {
        const uint64_t bi = b[i];
        uint64_t carry = 0;
        for (size_t j = 0; j < a.size(); ++j) {
            const uint64_t t = a[j] * bi + r[i + j] + carry;  // at most 2^64 - 1
            r[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        r[i + a.size()] = static_cast<uint32_t>(carry);
    }
    trim(r);
    return r;
}

Words shift_right(const Words& a, int bits) {
    const size_t skip = static_cast<size_t>(bits / 32);
    const int s = bits % 32;
    if (skip >= a.size()) return {0};
    Words r(a.size() - skip);
    for (size_t i = 0; i < r.size(); ++i) {
        const uint64_t lo = a[i + skip];
        const uint64_t hi = i + skip + 1 < a.size() ? a[i + skip + 1] : 0;
        r[i] = static_cast<uint32_t>(((hi << 32) | lo) >> s);
    }
    trim(r);
    return r;
}

// ---- decimal naturals, little-endian base 10^9 limbs -------------------------------------

using Limbs = std::vector<uint32_t>;
constexpr uint32_t kBase = 1000000000u;

Limbs limbs_of(uint64_t v) {
    Limbs out;
    do {
        out.push_back(static_cast<uint32_t>(v % kBase));
        v /= kBase;
    } while (v != 0);
    return out;
}

// factor < 2^32: limb x factor + carry stays below 2^63.
void mul_small(Limbs& a, uint32_t factor) {
    uint64_t carry = 0;
    for (auto& limb : a) {
        const uint64_t t = uint64_t(limb) * factor + carry;
        limb = static_cast<uint32_t>(t % kBase);
        carry = t / kBase;
    }
    while (carry != 0) {
        a.push_back(static_cast<uint32_t>(carry % kBase));
        carry /= kBase;
    }
}

Limbs mul_dec(const Limbs& x, const Limbs& y) {
    // Column sums without carrying: a product is below 10^18, so 16 rows fit in 64 bits on
    // top of a normalised limb before the carries have to be passed on. Rows run over the
    // shorter factor.
    const Limbs& a = x.size() >= y.size() ? x : y;
    const Limbs& b = x.size() >= y.size() ? y : x;
    std::vector<uint64_t> acc(a.size() + b.size(), 0);
    const auto normalise = [&acc] {
        uint64_t carry = 0;
        for (auto& x : acc) {
            x += carry;
            carry = x / kBase;
            x %= kBase;
        }
    };
    for (size_t i = 0; i < b.size(); ++i) {
        const uint64_t bi = b[i];
        uint64_t* row = acc.data() + i;
        for (size_t j = 0; j < a.size(); ++j) row[j] += a[j] * bi;
        if (i % 16 == 15) normalise();
    }
    normalise();
    Limbs r(acc.begin(), acc.end());
    while (r.size() > 1 && r.back() == 0) r.pop_back();
    return r;
}

std::string limbs_to_string(const Limbs& a) {
    std::string out = std::to_string(a.back());
    const size_t head = out.size();
    out.resize(head + 9 * (a.size() - 1));
    // Two digits at a time, in short independent chains: the longest expansion has 4,933
    // digits, and one division per digit would be most of its cost.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    const auto pair = [](char* p, uint32_t v) {
        p[0] = kPairs[2 * v];
        p[1] = kPairs[2 * v + 1];
    };
    char* p = out.data() + head;
    for (size_t i = a.size() - 1; i-- > 0; p += 9) {
        const uint32_t v = a[i];
        const uint32_t high = v / 10000, low = v % 10000;  // 5 and 4 digits
        const uint32_t top = high / 100;                   // 3 digits
        p[0] = static_cast<char>('0' + top / 100);
        pair(p + 1, top % 100);
        pair(p + 3, high % 100);
        pair(p + 5, low / 100);
        pair(p + 7, low % 100);
    }
    return out;
}

// Decimal digits of a binary natural above 0; used on the short numbers of the fractions.
std::string words_to_string(Words a) {
    Limbs parts;
    trim(a);
    while (a.size() > 1 || a[0] != 0) {
        uint64_t rem = 0;
        for (size_t i = a.size(); i-- > 0;) {
            const uint64_t cur = (rem << 32) | a[i];
            a[i] = static_cast<uint32_t>(cur / kBase);
            rem = cur % kBase;
        }
        parts.push_back(static_cast<uint32_t>(rem));
        trim(a);
    }
    return limbs_to_string(parts);
}

// ---- tables ------------------------------------------------------------------------------

// 2^(256 a) reaches every finite whole value (below 2^16384: e <= 16320).
constexpr int kPow2Step = 256;
constexpr int kPow2Last = 63;
// 5^(64 c) covers the fractions for the STR form and grouped forms of up to 18 decimals:
// k - j stays near 0.3 k + the digits asked for, k <= 16445.
constexpr int kPow5Step = 64;
constexpr int kPow5Last = 80;

struct Tables {
    std::vector<Limbs> pow2;  // 2^(256 a), decimal
    std::vector<Words> pow5;  // 5^(64 c), binary
};

const Tables& tables() {
    static const Tables t = [] {
        Tables out;
        Limbs d{1};
        for (int a = 0; a <= kPow2Last; ++a) {
            out.pow2.push_back(d);
            for (int i = 0; i < 8; ++i) mul_small(d, 1u << 31);
            mul_small(d, 1u << (kPow2Step - 8 * 31));
        }
        Words p{1};
        for (int c = 0; c <= kPow5Last; ++c) {
            out.pow5.push_back(p);
            mul_pow5(p, kPow5Step);
        }
        return out;
    }();
    return t;
}

// Built when the library is loaded, so that no call pays for it.
[[maybe_unused]] const bool kTablesBuilt = (tables(), true);

// ---- the two cases -----------------------------------------------------------------------

void drop_trailing_zeros(DecimalDigits& d) {
    const size_t last = d.digits.find_last_not_of('0');
    d.digits.erase(last + 1);
}

// N = m x 2^e, e >= 0: all its digits, or with `want` above 0 the leading limbs holding at
// least that many.
DecimalDigits whole(uint64_t m, int e, int want) {
    const Tables& t = tables();
    const int a = std::min(e / kPow2Step, kPow2Last);
    int b = e - a * kPow2Step;
    Limbs small = limbs_of(m);
    for (; b >= 31; b -= 31) mul_small(small, 1u << 31);
    if (b > 0) mul_small(small, 1u << b);
    Limbs n = a > 0 ? mul_dec(small, t.pow2[static_cast<size_t>(a)]) : std::move(small);
    const int total = static_cast<int>(std::to_string(n.back()).size() + 9 * (n.size() - 1));
    DecimalDigits d;
    d.point = total;
    if (want > 0) {
        // Limbs below the leading ones only tell whether anything non-zero follows.
        const size_t keep = std::min(n.size(), static_cast<size_t>(want / 9 + 2));
        const size_t cut = n.size() - keep;
        d.more = std::any_of(n.begin(), n.begin() + static_cast<std::ptrdiff_t>(cut), [](uint32_t l) { return l != 0; });
        n.erase(n.begin(), n.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    d.digits = limbs_to_string(n);
    if (!d.more) drop_trailing_zeros(d);
    return d;
}

// v = m x 2^-k, m odd, k >= 1. `want` digits, or, when `places` is given, the digits down to
// the place 10^-places and the one after it.
DecimalDigits fraction(uint64_t m, int k, int want, const int* places) {
    const Tables& t = tables();
    // Digit count of N = m x 5^k, to one either way (the logarithm is far closer than that).
    constexpr long double kLog10Of5 = 0.698970004336018804786261105275506973L;
    const int digits_est = static_cast<int>(std::floor(std::log10(static_cast<long double>(m)) + k * kLog10Of5)) + 1;
    // value = 0.digits x 10^(D - k): the place 10^-places is digit D - k + places.
    if (places) want = digits_est - k + *places + 2;
    want = std::max(want, 1);
    // Dropping j digits leaves at least `want` of them.
    const int j = std::clamp(digits_est - want - 1, 0, k);

    Words p{static_cast<uint32_t>(m), static_cast<uint32_t>(m >> 32)};
    trim(p);
    const int q = k - j;
    const int c = std::min(q / kPow5Step, kPow5Last);
    mul_pow5(p, q - c * kPow5Step);
    if (c > 0) p = mul_bin(p, t.pow5[static_cast<size_t>(c)]);

    DecimalDigits d;
    d.digits = words_to_string(shift_right(p, j));
    d.point = static_cast<int>(d.digits.size()) + j - k;
    d.more = j > 0;
    if (!d.more) drop_trailing_zeros(d);
    return d;
}

DecimalDigits expand(long double v, int want, const int* places) {
    int e = 0;
    const long double f = std::frexp(v, &e);
    uint64_t mant = static_cast<uint64_t>(std::ldexp(f, 64));
    int exp2 = e - 64;
    if (exp2 < 0) {
        const int shift = std::min(std::countr_zero(mant), -exp2);
        mant >>= shift;
        exp2 += shift;
    }
    if (exp2 >= 0) return whole(mant, exp2, places ? 0 : std::max(want, 1));
    return fraction(mant, -exp2, want, places);
}

}  // namespace

DecimalDigits decimal_digits(long double v, int want) { return expand(v, want, nullptr); }

DecimalDigits decimal_digits_to_place(long double v, int places) { return expand(v, 0, &places); }

}  // namespace qv
