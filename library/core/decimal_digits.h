// Leading decimal digits of the exact binary value of an 80-bit number, at a cost that does
// not grow with the square of its exponent: the text forms need only the digits they show,
// the rounding digit and whether anything non-zero follows.
#pragma once
#include <string>

namespace qv {

struct DecimalDigits {
    // Leading digits of the exact expansion; the first is not 0.
    std::string digits;
    // value = 0.digits... x 10^point
    int point = 0;
    // True: non-zero digits follow those in `digits`. False: `digits` is the whole expansion,
    // without trailing zeros.
    bool more = false;
};

// At least `want` leading digits of a finite value above 0 (the whole expansion when it is
// shorter).
DecimalDigits decimal_digits(long double v, int want);
// The leading digits down to the place 10^-places, the digit after it, and whether anything
// non-zero follows (all digits for whole numbers).
DecimalDigits decimal_digits_to_place(long double v, int places);

}  // namespace qv
