// Text forms of client values. Every number is handled as an 80-bit long double and
// rendered from the exact decimal expansion of its binary value, so the digits never
// depend on the C runtime's printf (which differs between platforms for long double). Only
// the digits a form shows and the ones that decide its rounding are worked out.
#include "core/text_forms.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/decimal_digits.h"

namespace qv {

namespace {

// Add one to a decimal digit string; returns true when a new leading digit appeared.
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

std::string special_text(long double v) {
    if (std::isnan(v)) return "NAN";
    return "INF";
}

// A comma before every group of three digits from the right. Built in place: the largest
// value has 4,933 digits.
std::string with_separators(const std::string& digits) {
    const size_t n = digits.size();
    if (n <= 3) return digits;
    std::string out(n + (n - 1) / 3, ',');
    const size_t first = n % 3 == 0 ? 3 : n % 3;
    char* o = out.data();
    const char* d = digits.data();
    std::memcpy(o, d, first);
    o += first;
    d += first;
    for (size_t i = first; i < n; i += 3, o += 4, d += 3) std::memcpy(o + 1, d, 3);
    return out;
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 99;
}

// The scientific form "D.DDD...e+XX" (or "De+XX") that std::to_chars wrote: its digits and
// the point of DecimalDigits.
void scientific_digits(const char* first, const char* last, DecimalDigits& out) {
    const char* e = static_cast<const char*>(std::memchr(first, 'e', size_t(last - first)));
    out.digits.assign(1, first[0]);
    if (first[1] == '.') out.digits.append(first + 2, e);
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), last, exponent);
    out.point = exponent + 1;
}

// The digits the STR form with n digits needs, for a value that is exactly a double, from the
// correctly rounded digits of std::to_chars; false when they cannot be trusted (the long digit
// arithmetic then works them out).
//
// When the shortest digits that read back as a normal double are at most n <= 15, the double
// is that decimal's nearest, less than half a unit of its last bit (2^-53 of it) away: the
// exact expansion's digit n + 1 is 0, 1, 8 or 9, and its STR form is that decimal. (Denormals
// have fewer bits, and the rule does not hold for them.)
//
// Otherwise the first n + 1 digits, cut after them, come from digits rounded with guard digits
// after them: a carry of the rounding reaches the wanted digits only through guard digits that
// are all 0, so one non-zero guard digit proves them exact.
bool double_digits(long double magnitude, int n, DecimalDigits& out) {
    if (!(magnitude <= DBL_MAX) || n < 1 || n > 18) return false;
    const double d = static_cast<double>(magnitude);
    if (static_cast<long double>(d) != magnitude) return false;
    char buf[64];
    if (n <= 15 && d >= DBL_MIN) {
        const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
        if (r.ec != std::errc()) return false;
        scientific_digits(buf, r.ptr, out);
        if (static_cast<int>(out.digits.size()) <= n) {
            out.more = false;  // the whole text: nothing to round
            return true;
        }
    }
    const int want = n + 1;
    for (const int guard : {2, 12}) {
        const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, want + guard - 1);
        if (r.ec != std::errc()) return false;
        const char* guard_digits = buf + 1 + want;  // "D." then digits 2 ... want
        const char* e = buf + want + guard + 1;
        if (std::find_if(guard_digits, e, [](char c) { return c != '0'; }) == e) continue;
        scientific_digits(buf, r.ptr, out);
        out.digits.resize(size_t(want));
        out.more = true;  // cut: the rounding looks at the last digit
        return true;
    }
    return false;
}

long double saturate(long double v) {
    if (v > LDBL_MAX) return LDBL_MAX;
    if (v < -LDBL_MAX) return -LDBL_MAX;
    return v;
}

}  // namespace

long double round_even(long double v) {
    if (!std::isfinite(v)) return v;
    // Done by hand so a changed FPU rounding mode in the client cannot alter the result.
    const long double fl = std::floor(v);
    const long double diff = v - fl;  // exact for x87 values
    if (diff > 0.5L) return fl + 1.0L;
    if (diff < 0.5L) return fl;
    return std::fmod(fl, 2.0L) == 0.0L ? fl : fl + 1.0L;
}

int32_t round_to_i32(long double v) {
    if (std::isnan(v)) return 0;
    const long double r = round_even(v);
    if (r >= 2147483647.0L) return INT32_MAX;
    if (r <= -2147483648.0L) return INT32_MIN;
    return static_cast<int32_t>(r);
}

std::string str_form(long double v, int digits) {
    std::string out;
    append_str_form(out, v, digits);
    return out;
}

void append_str_form(std::string& out, long double v, int digits) {
    const int n = (digits <= 0 || digits > 18) ? 18 : digits;
    const bool negative = std::signbit(v) && v != 0.0L;
    out += negative ? '-' : ' ';
    if (!std::isfinite(v)) {
        out += special_text(v);
        return;
    }
    if (v == 0.0L) {
        out += '0';
        return;
    }
    // Whole numbers that fit the digits (counts, sizes, most client values): their digits are
    // the answer, with nothing to round.
    const long double magnitude = std::fabs(v);
    if (magnitude < 1e18L && magnitude == std::floor(magnitude)) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(magnitude));
        if (r.ptr - buf <= n) {
            out.append(buf, r.ptr);
            return;
        }
    }

    DecimalDigits d;
    if (!double_digits(magnitude, n, d)) d = decimal_digits(magnitude, n + 1);
    if (d.more || static_cast<int>(d.digits.size()) > n) {
        // Only the digit after the n-th decides; a 5 goes to the even neighbour.
        const char next = d.digits[static_cast<size_t>(n)];
        d.digits.resize(static_cast<size_t>(n));
        const bool odd = ((d.digits.back() - '0') & 1) != 0;
        if (next > '5' || (next == '5' && odd)) {
            if (increment(d.digits)) {
                ++d.point;
                d.digits.pop_back();
            }
        }
        const size_t last = d.digits.find_last_not_of('0');
        d.digits.erase(last + 1);
    }

    const int m = static_cast<int>(d.digits.size());
    const int p = d.point;
    if (p >= m) {
        if (p <= n) {
            out.append(d.digits).append(static_cast<size_t>(p - m), '0');
            return;
        }
    } else if (m - p <= n) {
        if (p > 0) {
            out.append(d.digits, 0, static_cast<size_t>(p)).append(1, '.').append(d.digits, static_cast<size_t>(p));
        } else {
            out.append(1, '.').append(static_cast<size_t>(-p), '0').append(d.digits);
        }
        return;
    }

    out += d.digits[0];
    if (m > 1) out.append(1, '.').append(d.digits, 1);
    const int exp10 = p - 1;
    out += exp10 < 0 ? "E-" : "E+";
    const int e = exp10 < 0 ? -exp10 : exp10;
    if (e < 10) out += '0';
    char buf[8];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, e).ptr);
}

std::string str_right(long double v, int width) {
    std::string s = str_form(v);
    if (width <= 0) return {};
    const size_t w = static_cast<size_t>(width);
    if (s.size() < w) return std::string(w - s.size(), ' ') + s;
    return s.substr(s.size() - w);
}

std::string hex_upper(uint64_t v, int digits) {
    if (digits <= 0) return {};
    static const char kHex[] = "0123456789ABCDEF";
    std::string out(static_cast<size_t>(digits), '0');
    for (size_t i = out.size(); i-- > 0 && v != 0;) {
        out[i] = kHex[v & 0xF];
        v >>= 4;
    }
    return out;
}

std::string grouped(long double v, std::string_view mask) {
    // Mask layout: literal prefix, digit field made of '#', ',' and '.', literal suffix.
    const auto in_field = [](char c) { return c == '#' || c == ',' || c == '.'; };
    size_t start = 0;
    while (start < mask.size() && !in_field(mask[start])) ++start;
    size_t end = start;
    while (end < mask.size() && in_field(mask[end])) ++end;
    const std::string_view prefix = mask.substr(0, start);
    const std::string_view field = mask.substr(start, end - start);
    const std::string_view suffix = mask.substr(end);

    bool separators = false;
    bool seen_point = false;
    int decimals = 0;
    for (char c : field) {
        if (c == '.') {
            seen_point = true;
        } else if (!seen_point) {
            if (c == ',') separators = true;
        } else if (c == '#') {
            ++decimals;
        }
    }

    std::string body;
    bool negative = std::signbit(v) && v != 0.0L;
    if (!std::isfinite(v)) {
        body = special_text(v);
    } else {
        // Digits of |v| * 10^decimals, rounded to an integer.
        std::string scaled;
        // Below half the last place (with a margin for the inexact power of ten) the value
        // rounds to zero, whatever its digits.
        if (v != 0.0L && !(std::fabs(v) < 0.4999L * std::pow(10.0L, -static_cast<long double>(decimals)))) {
            const DecimalDigits d = decimal_digits_to_place(std::fabs(v), decimals);
            const int keep = d.point + decimals;
            if (keep >= static_cast<int>(d.digits.size())) {
                // Only a whole expansion ends before the rounding digit.
                scaled = d.digits + std::string(static_cast<size_t>(keep - static_cast<int>(d.digits.size())), '0');
            } else if (keep >= 0) {
                scaled = d.digits.substr(0, static_cast<size_t>(keep));
                const char first_dropped = d.digits[static_cast<size_t>(keep)];
                // A whole expansion has no trailing zeros, so a lone dropped 5 is exactly one half.
                const bool more = d.more || static_cast<int>(d.digits.size()) > keep + 1;
                const bool odd = !scaled.empty() && ((scaled.back() - '0') & 1) != 0;
                if (first_dropped > '5' || (first_dropped == '5' && (more || odd))) {
                    if (scaled.empty()) scaled = "0";
                    increment(scaled);
                }
            }
            // keep < 0: below a tenth of the last place, rounds to zero.
        }
        const size_t nz = scaled.find_first_not_of('0');
        scaled = nz == std::string::npos ? std::string() : scaled.substr(nz);
        // A value that rounds to zero is written as zero, without a sign.
        if (scaled.empty()) negative = false;
        if (scaled.size() < static_cast<size_t>(decimals) + 1)
            scaled.insert(0, static_cast<size_t>(decimals) + 1 - scaled.size(), '0');
        std::string int_part = scaled.substr(0, scaled.size() - static_cast<size_t>(decimals));
        const std::string frac_part = scaled.substr(int_part.size());
        if (int_part == "0" && negative) {
            int_part.clear();  // the minus sign takes the place of the zero
        } else if (separators) {
            int_part = with_separators(int_part);
        }
        body = int_part;
        if (seen_point) body += "." + frac_part;
    }
    if (negative) body.insert(0, "-");
    if (body.size() < field.size()) body.insert(0, field.size() - body.size(), ' ');
    return std::string(prefix) + body + std::string(suffix);
}

namespace {
constexpr unsigned char upper_char_of(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    switch (c) {
        case 0x84: return 0x8E;
        case 0x94: return 0x99;
        case 0x81: return 0x9A;
        case 0x82: return 0x90;
        case 0xA4: return 0xA5;
        case 0x86: return 0x8F;
        case 0x87: return 0x80;
        default: return c;
    }
}
// One look-up per byte: registration upper-cases every options text.
constexpr std::array<unsigned char, 256> kUpper = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[size_t(c)] = upper_char_of(static_cast<unsigned char>(c));
    return t;
}();
unsigned char upper_char(unsigned char c) { return kUpper[c]; }
}  // namespace

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(upper_char(static_cast<unsigned char>(ch)));
    return out;
}

void upper_without_blanks(std::string& s) {
    size_t out = 0;
    for (char ch : s)
        if (ch != ' ') s[out++] = static_cast<char>(upper_char(static_cast<unsigned char>(ch)));
    s.resize(out);
}

std::string remove_blanks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

long double number_of(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
    if (i >= s.size()) return 0.0L;

    if (s[i] == '&') {
        ++i;
        int base = 8;
        if (i < s.size()) {
            switch (s[i]) {
                case 'H': case 'h': base = 16; ++i; break;
                case 'O': case 'o': case 'Q': case 'q': base = 8; ++i; break;
                case 'B': case 'b': base = 2; ++i; break;
                default: break;
            }
        }
        long double value = 0.0L;
        for (; i < s.size(); ++i) {
            const int d = digit_value(s[i]);
            if (d >= base) break;
            value = saturate(value * base + d);
        }
        return value;
    }

    // Collect the decimal number in a clean form and let strtold round it once, correctly.
    std::string clean;
    if (s[i] == '+' || s[i] == '-') clean += s[i++];
    bool any_digit = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            clean += c;
            any_digit = true;
        } else if (c == '.' && !point) {
            clean += c;
            point = true;
        } else {
            break;
        }
    }
    if (!any_digit) return 0.0L;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        bool exp_negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp_negative = s[j++] == '-';
        long exp = 0;
        bool exp_digit = false;
        for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) {
            exp_digit = true;
            if (exp < 100000) exp = exp * 10 + (s[j] - '0');  // far beyond any finite value
        }
        if (exp_digit) clean += "E" + std::string(exp_negative ? "-" : "") + std::to_string(exp);
    }
    if (clean.front() == '.' || ((clean.front() == '+' || clean.front() == '-') && clean.size() > 1 && clean[1] == '.'))
        clean.insert(clean.front() == '.' ? 0 : 1, "0");
    errno = 0;
    const long double value = std::strtold(clean.c_str(), nullptr);
    if (!std::isfinite(value)) return clean.front() == '-' ? -LDBL_MAX : LDBL_MAX;
    return saturate(value);
}

char* put_str(char* out, int32_t v) {
    *out++ = v < 0 ? '-' : ' ';
    const uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    return std::to_chars(out, out + 10, magnitude).ptr;
}

void append_str(std::string& out, int32_t v) {
    char buf[kStrIntMax];
    out.append(buf, size_t(put_str(buf, v) - buf));
}

bool has_control_chars(std::string_view text) {
    // Eight bytes at a time: a byte below 32 has none of the bits 0xE0.
    const char* p = text.data();
    size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        // Per byte: bits 5..7 or-ed down into bit 5, then which bytes have it clear.
        const uint64_t any = (w | (w >> 1) | (w >> 2)) & 0x2020202020202020ull;
        if (any != 0x2020202020202020ull) return true;
    }
    for (; n > 0; ++p, --n)
        if ((static_cast<unsigned char>(*p) & 0xE0) == 0) return true;
    return false;
}

std::string tradhex(std::string_view text, std::string_view range, std::string_view brackets) {
    std::string out;
    out.reserve(text.size());
    append_tradhex(out, text, range, brackets);
    return out;
}

void append_tradhex(std::string& out, std::string_view text, std::string_view range, std::string_view brackets) {
    int low = 0;
    int high = 31;
    if (!range.empty()) {
        const std::string r = remove_blanks(range);
        const size_t semi = r.find(';');
        if (semi != std::string::npos && semi + 1 < r.size()) {
            low = round_to_i32(number_of(std::string_view(r).substr(0, semi)));
            if (low < 0) low = 0;
            high = round_to_i32(number_of(std::string_view(r).substr(semi + 1)));
            if (high > 255) high = 255;
        }
    }
    std::string open = "<";
    std::string close = ">";
    if (!brackets.empty()) {
        const std::string b = remove_blanks(brackets);
        const size_t semi = b.find(';');
        if (semi != std::string::npos && semi + 1 < b.size()) {
            open = b.substr(0, semi);
            close = b.substr(semi + 1);
        }
    }
    static const char kHex[] = "0123456789ABCDEF";
    // Characters that stay are copied in runs. (A range with low above high converts nothing.)
    const unsigned span = high >= low ? unsigned(high - low) : 0;
    const bool none = high < low;
    size_t run = 0;
    for (size_t i = 0; i < text.size() && !none; ++i) {
        if (low == 0 && high < 128) {
            // Eight characters at a time while none of them is below high + 1 (the usual range
            // 0 to 31 in texts that mostly have no control character).
            constexpr uint64_t kOnes = 0x0101010101010101u;
            const uint64_t below = kOnes * uint64_t(high + 1);
            for (uint64_t x; i + 8 <= text.size(); i += 8) {
                std::memcpy(&x, text.data() + i, 8);
                if (((x - below) & ~x & (kOnes << 7)) != 0) break;
            }
            if (i >= text.size()) break;
        }
        const int code = static_cast<unsigned char>(text[i]);
        if (unsigned(code - low) <= span) {
            out.append(text.data() + run, i - run);
            out += open;
            out += kHex[code >> 4];
            out += kHex[code & 0xF];
            out += close;
            run = i + 1;
        }
    }
    out.append(text.data() + run, text.size() - run);
}

}  // namespace qv
