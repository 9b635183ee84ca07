// Text forms of numbers, text rules, TRADHEX and the number/text of a VARIANT.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>

#include "core/text_forms.h"
#include "core/variant.h"

namespace {

using namespace qv;

// One row of the STR table: the value, the digit count asked, and the exact text expected, sign
// place included. The rows for 0.1f at 0 and at 40 digits give the same text as at 18, so a count
// outside 1 to 18 acts as 18.
struct StrCase {
    long double value;
    int digits;
    const char* expected;
};

// Each group of rows pins one rule: a space in the sign place for positive values and for -0, the
// switch to exponent form once a whole number needs more than n digits, a rounding carry making a
// new digit (9999999999999999 at 15 digits becomes 1E+16), ties to the even neighbour, and that
// 0.1f prints the digits of its binary value, not the short decimal.
TEST(StrForm, Table) {
    const StrCase cases[] = {
        {0.0L, 15, " 0"},
        {-0.0L, 15, " 0"},
        {-1.0L, 15, "-1"},
        {-5.0L, 15, "-5"},
        {0.5L, 15, " .5"},
        {1.5L, 15, " 1.5"},
        {-0.25L, 15, "-.25"},
        {123.456L, 15, " 123.456"},
        {0.1L, 15, " .1"},
        {static_cast<long double>(0.1), 15, " .1"},
        // Whole numbers: 15 digits fit, 16 digits go to the exponent form.
        {999999999999999.0L, 15, " 999999999999999"},
        {1e15L, 15, " 1E+15"},
        {9999999999999999.0L, 15, " 1E+16"},  // rounding carries into a new digit
        {123456789012345.6L, 15, " 123456789012346"},
        // The exact binary value of a single-precision 0.1, to the last digit.
        {static_cast<long double>(0.1f), 15, " .100000001490116"},
        {static_cast<long double>(0.1f), 18, " .100000001490116119"},
        {static_cast<long double>(0.1f), 0, " .100000001490116119"},
        {static_cast<long double>(0.1f), 40, " .100000001490116119"},
        {static_cast<long double>(0.1f), 7, " .1"},
        {static_cast<long double>(3.14159265f), 7, " 3.141593"},
        {999999999999999999.0L, 18, " 999999999999999999"},
        {1e18L, 18, " 1E+18"},
        // Ties at the n-th digit go to the even neighbour, whatever follows the 5.
        {0.125L, 2, " .12"},
        {0.375L, 2, " .38"},
        {2.5L, 1, " 2"},
        {3.5L, 1, " 4"},
        {-2.5L, 1, "-2"},
        {1.2500001L, 2, " 1.2"},
        {1.2600001L, 2, " 1.3"},
        // Fractions: up to n digits after the point, then the exponent form.
        {1e-15L, 15, " .000000000000001"},
        {1e-16L, 15, " 1E-16"},
        {1.5e-20L, 15, " 1.5E-20"},
        {-2.5e-300L, 15, "-2.5E-300"},
        {1.5e300L, 15, " 1.5E+300"},
        {123456789012345678.0L, 15, " 1.23456789012346E+17"},
        {LDBL_MAX, 15, " 1.18973149535723E+4932"},
        {std::numeric_limits<long double>::denorm_min(), 15, " 3.64519953188247E-4951"},
        {-std::numeric_limits<long double>::infinity(), 15, "-INF"},
        {std::numeric_limits<long double>::infinity(), 15, " INF"},
    };
    // The failure message casts the value to double, so it shows the value only roughly; the
    // compared text comes from the long double itself.
    for (const auto& c : cases)
        EXPECT_EQ(str_form(c.value, c.digits), c.expected) << "value " << static_cast<double>(c.value)
                                                             << " digits " << c.digits;
    // NaN and the infinities: the sign place as for numbers, then "NAN" or "INF", whatever the
    // digits asked.
    constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
    constexpr long double kInf = std::numeric_limits<long double>::infinity();
    // The counts reach 0 and go past 18, so no digit count ever changes the NAN and INF texts.
    for (int digits : {0, 1, 7, 15, 18, 19}) {
        EXPECT_EQ(str_form(kNaN, digits), " NAN");
        EXPECT_EQ(str_form(-kNaN, digits), "-NAN");
        // A signaling NaN prints just like a quiet one.
        EXPECT_EQ(str_form(std::numeric_limits<long double>::signaling_NaN(), digits), " NAN");
        EXPECT_EQ(str_form(kInf, digits), " INF");
        EXPECT_EQ(str_form(-kInf, digits), "-INF");
    }
    // str_right pads on the left to the width: " NAN" already fills 4, while "-INF" gets five
    // spaces to fill 9.
    EXPECT_EQ(str_right(kNaN, 4), " NAN");
    EXPECT_EQ(str_right(-kInf, 9), "     -INF");
}

TEST(StrForm, RightAlignedAndHex) {
    // When the text is longer than the width, str_right keeps its rightmost characters: 123456 in
    // 4 gives "3456". For -1 the sign counts in the width.
    EXPECT_EQ(str_right(5, 4), "   5");
    EXPECT_EQ(str_right(-1, 4), "  -1");
    EXPECT_EQ(str_right(123456, 4), "3456");
    EXPECT_EQ(str_right(12, 9), "       12");
    // hex_upper pads with zeros and, when there are too many digits, keeps the lowest ones: 0x1234
    // at width 2 gives "34". Widths above 16 still pad, as 0xAB at 20 shows.
    EXPECT_EQ(hex_upper(0x0D, 2), "0D");
    EXPECT_EQ(hex_upper(0x1234, 2), "34");
    EXPECT_EQ(hex_upper(255, 8), "000000FF");
    EXPECT_EQ(hex_upper(0xFEDCBA9876543210ULL, 16), "FEDCBA9876543210");
    EXPECT_EQ(hex_upper(0xAB, 20), "000000000000000000AB");
}

struct GroupedCase {
    long double value;
    const char* mask;
    const char* expected;
};

// A ',' before the point turns on separators, and each '#' after the point adds a decimal. The
// field's length sets the width: "######, " has a 7-character field, so 8 becomes six spaces, the
// 8, then the mask's trailing space. A negative value whose integer part is 0 gives that 0 up to
// the sign (-.50), and a value that rounds to zero shows no sign (-0.001 gives 0.00, -0.4 gives
// 0).
TEST(Grouped, Table) {
    const GroupedCase cases[] = {
        {0.5L, ",.##", "0.50"},
        {-0.5L, ",.##", "-.50"},
        {1234.567L, ",.##", "1,234.57"},
        {-1234567.891L, ",.##", "-1,234,567.89"},
        {0.0L, ",.##", "0.00"},
        {1.125L, ",.##", "1.12"},  // exact half: even neighbour
        {1.375L, ",.##", "1.38"},
        {static_cast<long double>(2.675), ",.##", "2.67"},  // binary value lies below the half
        {-0.001L, ",.##", "0.00"},                          // rounds to zero: no sign
        {0.03125L, ",.####", "0.0312"},
        {0.09375L, ",.####", "0.0938"},
        {12345.6789L, ",.####", "12,345.6789"},
        {static_cast<long double>(0.1f), ",.########", "0.10000000"},
        {static_cast<long double>(0.1), ",.################", "0.1000000000000000"},
        {1.0L / 3.0L, ",.##################", "0.333333333333333333"},
        {8.0L, "######, ", "      8 "},
        {1234.0L, "######, ", "  1,234 "},
        {1234567.0L, "######, ", "1,234,567 "},
        {0.0L, "######, ", "      0 "},
        {2.5L, "######, ", "      2 "},
        {3.5L, "######, ", "      4 "},
        {1234567.0L, ",", "1,234,567"},
        {-1234.0L, ",", "-1,234"},
        {999.0L, ",", "999"},
        {1000.0L, ",", "1,000"},
        {0.0L, ",", "0"},
        {-0.4L, ",", "0"},
        {-0.6L, ",", "-1"},
        {18446744073709551615.0L, ",", "18,446,744,073,709,551,615"},
        {4198400.0L, " ,", " 4,198,400"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grouped(c.value, c.mask), c.expected) << "value " << static_cast<double>(c.value) << " mask \""
                                                        << c.mask << "\"";
    // NaN and the infinities take the place of the number, right-aligned in the field like it.
    constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
    constexpr long double kInf = std::numeric_limits<long double>::infinity();
    // The specials have no sign place of their own: with "," the field is one character wide, so
    // NAN comes out unpadded. With ",.##" the 4-character field puts one space before NAN.
    const GroupedCase specials[] = {
        {kNaN, ",.##", " NAN"},
        {-kNaN, ",.##", "-NAN"},
        {kInf, ",.##", " INF"},
        {-kInf, ",.####", "  -INF"},
        {kNaN, ",", "NAN"},
        {-kInf, ",", "-INF"},
        {kInf, "######, ", "    INF "},
        {-kNaN, " ,", " -NAN"},
        {kNaN, ",.##################", "                 NAN"},
        {-kInf, ",.##################", "                -INF"},
    };
    for (const auto& c : specials)
        EXPECT_EQ(grouped(c.value, c.mask), c.expected) << "mask \"" << c.mask << "\"";
    // The long double nearest 1e300 has 301 integer digits, and 301 = 100 x 3 + 1, so grouping by
    // three inserts exactly 100 commas.
    EXPECT_EQ(grouped(1e300L, ",").size(), 301u + 100u);  // 301 digits, 100 separators
}

// Among ASCII bytes, upper changes only a to z, so '{' and '`' next to the letters stay. It maps
// the listed high bytes one to one, leaves other bytes alone, and does not stop at an embedded
// NUL. remove_blanks drops spaces only; tabs and line feeds stay.
TEST(TextRules, UpperAndBlanks) {
    EXPECT_EQ(upper("abcXYZ 1-z{`"), "ABCXYZ 1-Z{`");
    EXPECT_EQ(upper("\x84\x94\x81\x82\xA4\x86\x87"), "\x8E\x99\x9A\x90\xA5\x8F\x80");
    EXPECT_EQ(upper("\xE4\xFF\x8E"), "\xE4\xFF\x8E");  // other bytes unchanged
    EXPECT_EQ(upper(std::string("a\0b", 3)), std::string("A\0B", 3));
    EXPECT_EQ(remove_blanks(" a b\tc \n"), "ab\tc\n");
    EXPECT_EQ(remove_blanks("   "), "");
}

// The forms registration and the message lines use on every call agree with the general ones.
TEST(TextRules, FastFormsAgreeWithTheGeneralOnes) {
    // The integers cover each digit-count boundary and both int32 limits, including INT32_MIN,
    // whose magnitude has no positive int32.
    const int32_t numbers[] = {0,      1,       -1,         9,          10,         99,        100,  -100,
                               12345,  999999,  1000000,    -9999999,   123456789,  1000000000, -1000000000,
                               std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
    for (int32_t v : numbers) {
        std::string appended = "x";
        // append_str must add after the existing text, which the "x" prefix checks.
        append_str(appended, v);
        EXPECT_EQ(appended, "x" + str_form(v)) << v;
        char buf[kStrIntMax];
        // put_str writes into a buffer of kStrIntMax characters and returns the count written,
        // used here as the string length.
        EXPECT_EQ(std::string(buf, put_str(buf, v)), str_form(v)) << v;
    }

    std::string every_byte;
    for (int c = 0; c < 256; ++c) every_byte += char(c);
    // every_byte takes upper_without_blanks, which works in place, over all 256 bytes, so it must
    // match upper followed by remove_blanks for the high bytes too.
    const std::string texts[] = {"", " ", "+s -w", "  +S  -w  +i-f ", every_byte, "\x84 \x94x\x87 \xA4"};
    for (const auto& t : texts) {
        std::string s = t;
        upper_without_blanks(s);
        EXPECT_EQ(s, remove_blanks(upper(t)));
    }

    // A control character at every position of words of 0 to 20 bytes, and bytes next to 32.
    for (size_t n = 0; n <= 20; ++n) {
        const std::string plain(n, 'a');
        EXPECT_FALSE(has_control_chars(plain));
        for (size_t at = 0; at < n; ++at)
            for (unsigned char b : {0x00, 0x01, 0x1F, 0x20, 0x21, 0x7F, 0x80, 0x9F, 0xC0, 0xFF}) {
                std::string s = plain;
                s[at] = char(b);
                EXPECT_EQ(has_control_chars(s), tradhex(s) != s) << "length " << n << " at " << at << " byte " << int(b);
            }
    }
}

struct NumberCase {
    const char* text;
    long double expected;
};

// Rules shown by the rows: spaces, tabs and line feeds are skipped, but not a carriage return. &H
// reads hex; &O, &Q and a bare & read octal; &B reads binary; reading stops at the first digit
// outside the base. D works like E, and an exponent with no digits is ignored. A sign must be
// followed at once by the number. Overflow saturates to plus or minus LDBL_MAX, and underflow
// gives 0.
TEST(NumberOf, Table) {
    const NumberCase cases[] = {
        {"", 0.0L},
        {"abc", 0.0L},
        {"  12", 12.0L},
        {"\t\n 7", 7.0L},
        {"\r5", 0.0L},  // only blanks, tabs and line feeds are skipped
        {"&HFF", 255.0L},
        {"&hff", 255.0L},
        {"&HFFFFFFFF", 4294967295.0L},
        {"&O17", 15.0L},
        {"&q17", 15.0L},
        {"&17", 15.0L},
        {"&8", 0.0L},
        {"&B101", 5.0L},
        {"&b1012", 5.0L},
        {"&H", 0.0L},
        {"&H1G", 1.0L},
        {"-3.5", -3.5L},
        {"+2", 2.0L},
        {".5", 0.5L},
        {"-.25", -0.25L},
        {"5.", 5.0L},
        {"1.2.3", 1.2L},
        {"1E3", 1000.0L},
        {"1d-2", 0.01L},
        {"2.5e+2x", 250.0L},
        {"1E", 1.0L},
        {"1E+", 1.0L},
        {"12abc", 12.0L},
        {"5;9", 5.0L},
        {"- 5", 0.0L},
        {"-", 0.0L},
        {"0.1", 0.1L},
        {"1e99999", LDBL_MAX},
        {"-1e99999", -LDBL_MAX},
        {"1e-99999", 0.0L},
    };
    for (const auto& c : cases)
        EXPECT_EQ(number_of(c.text), c.expected) << "text \"" << c.text << "\"";
    // Very long numbers saturate instead of overflowing.
    EXPECT_EQ(number_of("&H" + std::string(5000, 'F')), LDBL_MAX);
    // Only finiteness is checked for 6000 nines, not the exact value.
    EXPECT_TRUE(std::isfinite(number_of(std::string(6000, '9'))));
}

TEST(Rounding, EvenAndInt32) {
    const struct {
        long double in;
        long double out;
    } cases[] = {{0.5L, 0.0L}, {1.5L, 2.0L}, {2.5L, 2.0L}, {-0.5L, 0.0L}, {-1.5L, -2.0L},
                 {2.4999L, 2.0L}, {2.5001L, 3.0L}, {-2.6L, -3.0L}, {1e30L, 1e30L}};
    // round_even sends halves to the even neighbour (0.5 to 0, 2.5 to 2, -1.5 to -2). Values too
    // large to have a fraction, like 1e30, pass unchanged.
    for (const auto& c : cases) EXPECT_EQ(round_even(c.in), c.out) << static_cast<double>(c.in);
    // round_to_i32 gives 0 for NaN and clamps everything out of range, infinity included. It
    // rounds before it clamps: -2147483648.5 ties to the even -2147483648, which is INT32_MIN, and
    // 2147483647.4 rounds down to INT32_MAX.
    EXPECT_EQ(round_to_i32(std::numeric_limits<long double>::quiet_NaN()), 0);
    EXPECT_EQ(round_to_i32(3e9L), INT32_MAX);
    EXPECT_EQ(round_to_i32(-3e9L), INT32_MIN);
    EXPECT_EQ(round_to_i32(std::numeric_limits<long double>::infinity()), INT32_MAX);
    EXPECT_EQ(round_to_i32(2147483647.4L), INT32_MAX);
    EXPECT_EQ(round_to_i32(-2147483648.5L), INT32_MIN);
    EXPECT_EQ(round_to_i32(-7.5L), -8);
}

struct TradhexCase {
    std::string text;
    const char* range;
    const char* brackets;
    std::string expected;
};

// The range is "low;high" in number_of's syntax, so &H41 works and a blank low end means 0. Bounds
// are clamped to 0..255, as "-5;300" shows. A range with a missing half, a lone ";", or low above
// high behaves as the rows show: "5;", "5" and ";" still convert byte 01, while "40;32" and
// "1e99;1e99" convert nothing. Brackets are "open;close" with spaces dropped; "[;" and "[]" fall
// back to "<" and ">", and ";]" gives an empty opener.
TEST(Tradhex, Table) {
    const TradhexCase cases[] = {
        {"A\r\nB", "", "", "A<0D><0A>B"},
        {"AB", "0;255", "", "<41><42>"},
        {"ABC", " 65 ; 66 ", "[ ; ]", "[41][42]C"},
        {"\x01Z", "5;", "", "<01>Z"},  // range ending with ";" keeps 0..31
        {"\x01Z", "5", "", "<01>Z"},
        {"\x01Z", ";", "", "<01>Z"},
        {"\x01", "", "[;", "<01>"},  // brackets ending with ";" keep "<" ">"
        {"\x01", "", "[]", "<01>"},
        {"\x01", "", "{{ ; }}", "{{01}}"},
        {"\x01", "", ";]", "01]"},
        {"\x01 A", "40;32", "", "\x01 A"},  // low above high converts nothing
        {std::string("\x00\xFF", 2), "-5;300", "", "<00><FF>"},
        {"AB", "&H41;&H41", "", "<41>B"},
        {"ABC", ";66", "", "<41><42>C"},
        {std::string("a\0b", 3), "", "", "a<00>b"},
        {"\x1F\x20", "", "", "<1F> "},
        {"x\x01", "1e99;1e99", "", "x\x01"},
        {"", "0;255", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tradhex(c.text, c.range, c.brackets), c.expected)
            << "range \"" << c.range << "\" brackets \"" << c.brackets << "\"";
}

// Long texts are scanned eight characters at a time: a converted character is found at every
// position, next to characters 127 and above, with ranges whose top lies below 128 or not.
TEST(Tradhex, EveryPositionOfALongText) {
    // base is 20 'a', then 7F 80 FF, then 17 '~', 40 bytes in all, so the inserted code lands at
    // every offset of the eight-byte blocks. Each result must equal the head and tail converted
    // separately around the shown form, so no character's conversion depends on its neighbours.
    const std::string base = std::string(20, 'a') + "\x7F\x80\xFF" + std::string(17, '~');
    const std::tuple<const char*, char, const char*> converted[] = {
        {"", '\x1F', "<1F>"}, {"0;0", '\0', "<00>"}, {"0;100", '@', "<40>"}, {"0;200", '\x80', "<80>"}};
    for (size_t at = 0; at < base.size(); ++at) {
        for (const auto& [range, code, shown] : converted) {
            std::string text = base;
            text[at] = code;
            const std::string head = tradhex(base.substr(0, at), range), tail = tradhex(base.substr(at + 1), range);
            EXPECT_EQ(tradhex(text, range), head + shown + tail) << "range \"" << range << "\" at " << at;
        }
    }
    // With the default range the base comes back unchanged: it has no byte below 32, and 7F and
    // above are left alone.
    EXPECT_EQ(tradhex(base), base);
    std::string coded;
    for (int i = 0; i < 20; ++i) coded += "<61>";
    // With range 0;127 every 'a' (0x61) is converted, while 0x80 and 0x90 lie above the top and
    // stay as they are.
    EXPECT_EQ(tradhex(std::string(20, 'a') + "\x80\x90", "0;127"), coded + "\x80\x90");
}

// raw builds a VariantValue with the given type and its payload bytes placed from index 0. Bytes
// not given keep what a new VariantValue holds.
VariantValue raw(uint16_t type, std::initializer_list<uint8_t> bytes) {
    VariantValue v;
    v.type = type;
    size_t i = 0;
    for (uint8_t b : bytes) v.bytes[i++] = b;
    return v;
}

// The extra bytes after the payload (the 1s and 5s) check that each type reads only its own width
// and signedness: ff ff read as -1 for one type and 65535 for another. Bytes 39 30, and C7 CF
// followed by ff bytes, give plus and minus 12345 scaled down by 10000. A string gives 0 rather
// than being parsed. The flag bits in the array, vector and reserved rows, and some plain types,
// also give 0.
TEST(Variant, NumberTable) {
    const uint8_t ff = 0xFF;
    const struct {
        VariantValue v;
        long double expected;
    } cases[] = {
        {variant_empty(), 0.0L},
        {variant_string("12"), 0.0L},
        {variant_i32(-5), -5.0L},
        {variant_i32(-1, 10), -1.0L},
        {variant_i32(-1, 11), -1.0L},
        {variant_i32(7, 25), 7.0L},
        {raw(2, {ff, ff, 1, 1}), -1.0L},
        {raw(18, {ff, ff, 1, 1}), 65535.0L},
        {raw(16, {0x80, 1}), -128.0L},
        {raw(17, {0x80, 1}), 128.0L},
        {raw(19, {ff, ff, ff, ff, 1}), 4294967295.0L},
        {raw(20, {ff, ff, ff, ff, ff, ff, ff, ff}), -1.0L},
        {raw(21, {ff, ff, ff, ff, ff, ff, ff, ff}), 18446744073709551615.0L},
        {raw(3, {ff, ff, ff, ff, 5, 5, 5, 5}), -1.0L},
        {raw(4, {0xCD, 0xCC, 0xCC, 0x3D}), static_cast<long double>(0.1f)},
        {variant_double(2.5), 2.5L},
        {raw(7, {0, 0, 0, 0, 0x10, 0xF9, 0xE5, 0x40}), 45000.5L},
        {raw(6, {0x39, 0x30}), 12345.0L / 10000.0L},
        {raw(6, {0xC7, 0xCF, ff, ff, ff, ff, ff, ff}), -12345.0L / 10000.0L},
        {raw(9, {ff, ff, ff, ff, 1, 1, 1, 1}), 4294967295.0L},
        {raw(13, {0x10, 0, 0, 0}), 16.0L},
        {raw(26, {0, 0x10, 0, 0}), 4096.0L},
        {raw(0x2003, {1}), 0.0L},  // array of 32-bit integers
        {raw(0x1011, {1}), 0.0L},  // vector
        {raw(0x8003, {1}), 0.0L},  // reserved flag
        {raw(12, {1}), 0.0L},
        {raw(14, {1}), 0.0L},
        {raw(8, {1}), 0.0L},
    };
    for (const auto& c : cases)
        EXPECT_EQ(variant_number(c.v), c.expected) << "type " << c.v.type;
}

// Only a plain string has text. Another type, or a string with a flag bit added to its type, gives
// empty text and the number 0.
TEST(Variant, Text) {
    EXPECT_EQ(variant_text(variant_string("abc")), "abc");
    EXPECT_EQ(variant_text(variant_empty()), "");
    EXPECT_TRUE(variant_empty().empty());
    EXPECT_EQ(variant_text(variant_i32(8)), "");
    VariantValue arr = variant_string("abc");
    arr.type = 0x2008;
    EXPECT_EQ(variant_text(arr), "");
    EXPECT_EQ(variant_number(arr), 0.0L);
}

}  // namespace
