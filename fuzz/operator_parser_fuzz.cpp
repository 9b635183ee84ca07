// The operator parser: any text gets a code of 1 to 9, loses its blanks and NULs, and parses
// the same way again.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "values/operator_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const int code = qv::operator_parse(text);
    QV_FUZZ_CHECK(code >= qv::kOpGreater && code <= qv::kOpEmpty);
    QV_FUZZ_CHECK(text.find(' ') == std::string::npos && text.find('\0') == std::string::npos);
    QV_FUZZ_CHECK((code == qv::kOpEmpty) == text.empty());
    std::string again = text;
    QV_FUZZ_CHECK(qv::operator_parse(again) == code && again == text);
    return 0;
}
