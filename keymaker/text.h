// Text rules of the key maker: upper case, blank removal, replacement and the leading number
// of a text, as the client language's UCASE$, REMOVE$, REPLACE and VAL treat them. The maker
// is linked into client programs, so it keeps these few rules to itself instead of pulling in
// the library's core.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::keymaker {

// a-z to A-Z; every other byte unchanged.
std::string upper(std::string_view s);
// Every byte 32 removed.
std::string remove_blanks(std::string_view s);
// Every occurrence of `from` (not empty) replaced by `to`, left to right, without overlaps.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);
// The number at the start of a text (leading blanks skipped; sign, digits, ".", an E or D
// exponent, or the &H / &O / &B forms), 0 when there is none, rounded to the nearest whole
// number (ties to the even one) and clamped into the 32-bit range.
int32_t leading_whole(std::string_view s);
// The STR form of a whole number: a leading blank for zero and positive numbers.
std::string str_form(int64_t n);

}  // namespace qv::keymaker
