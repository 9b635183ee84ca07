// The key maker's text rules: upper case, blank removal, replacement, leading numbers.
#include "keymaker/text.h"

#include <cmath>
#include <cstdlib>

namespace qv::keymaker {

// Only the ASCII letters a-z change, by subtracting 32; every other byte passes through as it is.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return out;
}

std::string remove_blanks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
    // An empty `from` returns the text unchanged, and so does one that never occurs; the empty
    // check also keeps the loop below from finding a hit at the same position forever.
    if (from.empty() || s.find(from) == std::string_view::npos) return std::string(s);
    std::string out;
    out.reserve(s.size());
    size_t start = 0;
    for (size_t hit = s.find(from); hit != std::string_view::npos; hit = s.find(from, start)) {
        out.append(s.substr(start, hit - start));
        out.append(to);
        // The search resumes after the whole match, so matches never overlap: replacing "aa" by
        // "b" in "aaa" gives "ba".
        start = hit + from.size();
    }
    out.append(s.substr(start));
    return out;
}

namespace {

// Ties go to the even neighbour, as the client language stores a number into a whole-number
// variable. Done by hand so that a client's FPU rounding mode cannot change a bound.
int32_t clamp_round(long double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0L) return INT32_MAX;
    if (v <= -2147483648.0L) return INT32_MIN;
    long double r = std::floor(v);
    const long double diff = v - r;
    // 2.5 has floor 2, which is even, and stays 2; 3.5 has floor 3, which is odd, and becomes 4;
    // -2.5 has floor -3, which is odd, and becomes -2.
    if (diff > 0.5L || (diff == 0.5L && std::fmod(r, 2.0L) != 0.0L)) r += 1.0L;
    if (r >= 2147483647.0L) return INT32_MAX;
    return int32_t(r);
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // 99 lies above every base used here, so any other byte ends a run of digits.
    return 99;
}

}  // namespace

int32_t leading_whole(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) return 0;

    if (s[i] == '&') {
        ++i;
        // A bare "&" followed by digits reads them as octal; &H, &O, &Q and &B choose the base,
        // and their letter is consumed.
        int base = 8;
        if (i < s.size()) {
            switch (s[i]) {
                case 'H': case 'h': base = 16; ++i; break;
                case 'O': case 'o': case 'Q': case 'q': ++i; break;
                case 'B': case 'b': base = 2; ++i; break;
                default: break;
            }
        }
        long double v = 0;
        for (; i < s.size() && digit_value(s[i]) < base; ++i) {
            v = v * base + digit_value(s[i]);
            // The result would clamp to INT32_MAX long before this point, so the remaining digits
            // no longer matter, and stopping keeps the long double finite.
            if (v > 1e30L) break;  // far beyond the clamp
        }
        return clamp_round(v);
    }

    std::string clean;
    // Only the sign, the digits and the first point go into `clean`, and anything else stops the
    // scan, so "12.5.3" reads as 12.5, which rounds to 12.
    if (s[i] == '+' || s[i] == '-') clean += s[i++];
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c != '.' || point) {
            break;
        } else {
            point = true;
        }
        clean += c;
    }
    // A sign or a point with no digit, such as "-." or "+", gives 0.
    if (!digit) return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        std::string exp = "E";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        long e = 0;
        bool any = false;
        for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) {
            any = true;
            // Exponent digits stop accumulating at 100000, which keeps `e` from overflowing;
            // strtold then gives an infinity or a zero, which clamp_round turns into a bound or 0.
            // A "D" becomes "E" so strtold accepts it, and "1E" with no exponent digits reads as
            // 1.
            if (e < 100000) e = e * 10 + (s[j] - '0');
        }
        if (any) clean += exp + std::to_string(e);
    }
    if (clean.front() == '.' || ((clean.front() == '+' || clean.front() == '-') && clean.size() > 1 && clean[1] == '.'))
        clean.insert(clean.front() == '.' ? 0 : 1, "0");
    return clamp_round(std::strtold(clean.c_str(), nullptr));
}

std::string str_form(int64_t n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

}  // namespace qv::keymaker
