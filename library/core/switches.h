// The switches: window output, file output, waiting at the Attention window and the Insert window.
#pragma once
#include <cstdint>

namespace qv {

// Each switch is 1 (on) or 0 (off); the switch exports set them, and a call's row follows them
// when it registers.
struct Switches {
    int32_t window = 1;
    int32_t file = 0;
    int32_t wait = 0;
    int32_t insert = 1;
};

}  // namespace qv
