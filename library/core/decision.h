// First-match decisions on a bit word: the window, file and attention-stop decisions are
// ordered rule tables of this kind.
#pragma once
#include <cstdint>
#include <cstddef>

namespace qv {

struct BitRule {
    uint32_t mask;
    bool all;     // every bit of the mask must be set (else any bit will do)
    bool result;
};

// The rules are a static constant table: every debug call asks three times, and the unrolled
// loop becomes a few bit tests.
template <size_t N>
[[gnu::always_inline]] inline bool first_rule(uint32_t word, const BitRule (&rules)[N], bool otherwise) {
#pragma GCC unroll 16
    for (const BitRule& r : rules)
        if (r.all ? (word & r.mask) == r.mask : (word & r.mask) != 0) return r.result;
    return otherwise;
}

}  // namespace qv
