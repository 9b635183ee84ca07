// The number of a text: any bytes give a finite number, and the STR form of that number reads
// back as itself.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text_forms.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const long double v = qv::number_of(text);
    QV_FUZZ_CHECK(std::isfinite(v));
    (void)qv::round_to_i32(v);
    // A form of 15 or 18 digits is far coarser than the 64-bit mantissa, so reading it back
    // and writing it again gives the same text.
    for (int digits : {15, 18}) {
        const std::string form = qv::str_form(v, digits);
        QV_FUZZ_CHECK(qv::str_form(qv::number_of(form), digits) == form);
    }
    return 0;
}
