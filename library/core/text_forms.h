// Text forms of client values: the number and string renderings every message line uses.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// Round to the nearest integer, ties to the even neighbour (80-bit arithmetic).
long double round_even(long double v);
// round_even, then clamped into the 32-bit signed range.
int32_t round_to_i32(long double v);

// STR form with n significant digits (0 or more than 18 means 18): leading blank or "-".
std::string str_form(long double v, int digits = 15);
// The same, appended to `out`.
void append_str_form(std::string& out, long double v, int digits = 15);
// STR form preceded by blanks and cut to its last w characters.
std::string str_right(long double v, int width);
// STR form of a whole number as str_form gives it, without a string of its own: appended to
// `out`, or written at `out` (at most kStrIntMax characters) with the end returned.
constexpr size_t kStrIntMax = 11;
void append_str(std::string& out, int32_t v);
char* put_str(char* out, int32_t v);
// Upper-case hexadecimal in d digits (zero padded on the left, or cut to the last d digits).
std::string hex_upper(uint64_t v, int digits);
// Grouped decimal form for the masks ",.##", ",.####", ",.########", ",.################",
// ",.##################", "######, ", "," and " ,".
std::string grouped(long double v, std::string_view mask);

// a-z and the code page 437 lower-case letters to upper case; other bytes unchanged.
std::string upper(std::string_view s);
// Both of the above at once, in place: what registration makes of an options text.
void upper_without_blanks(std::string& s);
// Remove every byte 32 (tabs and other white space stay).
std::string remove_blanks(std::string_view s);
// The number of a text: "&H"/"&O"/"&Q"/"&B" forms, sign, digits, ".", "E"/"D" exponent.
long double number_of(std::string_view s);

// Control characters to visible codes; empty range/brackets keep the defaults 0..31 and "<" ">".
std::string tradhex(std::string_view text, std::string_view range = {}, std::string_view brackets = {});
// The same, appended to `out`.
void append_tradhex(std::string& out, std::string_view text, std::string_view range = {},
                    std::string_view brackets = {});
// Whether tradhex with its default range would change the text (a byte 0 to 31 in it).
bool has_control_chars(std::string_view text);

}  // namespace qv
