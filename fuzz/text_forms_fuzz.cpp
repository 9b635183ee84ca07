// The STR, right-aligned and grouped forms of any finite 80-bit value, with any digit count,
// width and mask; the quick forms of whole numbers and options texts against the general ones.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/text_forms.h"
#include "fuzz_check.h"

namespace {

const char* const kMasks[] = {",.##", ",.####", ",.########", ",.################", ",.##################",
                              "######, ", ",", " ,"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // mantissa * 2^exponent covers every finite value, denormals included.
    const uint64_t mantissa = in.ConsumeIntegral<uint64_t>();
    const int exponent = in.ConsumeIntegralInRange<int>(-16445 - 64, 16384 - 64);
    long double v = std::ldexp(static_cast<long double>(mantissa), exponent);
    if (!std::isfinite(v)) v = LDBL_MAX;
    if (in.ConsumeBool()) v = -v;
    const int digits = in.ConsumeIntegralInRange<int>(-2, 20);
    const int width = in.ConsumeIntegralInRange<int>(-2, 40);

    const std::string form = qv::str_form(v, digits);
    QV_FUZZ_CHECK(form.size() >= 2 && (form[0] == ' ' || form[0] == '-'));
    const std::string right = qv::str_right(v, width);
    QV_FUZZ_CHECK(right.size() == static_cast<size_t>(width < 0 ? 0 : width));
    for (const char* mask : kMasks) {
        const std::string g = qv::grouped(v, mask);
        QV_FUZZ_CHECK(!g.empty());
    }
    const std::string rest = in.ConsumeRemainingBytesAsString();
    (void)qv::grouped(v, rest);

    // The forms registration and the message lines take on every call agree with the general ones.
    const int32_t whole = static_cast<int32_t>(static_cast<uint32_t>(mantissa));
    std::string appended;
    qv::append_str(appended, whole);
    QV_FUZZ_CHECK(appended == qv::str_form(whole));
    QV_FUZZ_CHECK(qv::has_control_chars(rest) == (qv::tradhex(rest) != rest));
    std::string options = rest;
    qv::upper_without_blanks(options);
    QV_FUZZ_CHECK(options == qv::remove_blanks(qv::upper(rest)));
    return 0;
}
