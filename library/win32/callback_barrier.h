// The barriers of the callbacks the system makes into the library (dialog procedures, the
// window event relay): nothing thrown leaves them, as nothing leaves an export.
#pragma once
#include <optional>
#include <utility>

#include "win32/fpu_precision.h"
#include "win32/library_lock.h"

namespace qv::win32 {

// Nothing thrown inside leaves: the system's dispatch code above cannot unwind, so the
// callback answers `failure` instead. Window code that does not reach the core runs here.
template <class R, class Body>
R callback_barrier(R failure, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return failure;
    }
}

// The library's x87 precision for a callback that reaches the core. Dispatched by a library
// loop, the precision is already the library's and the caller's control word is the one the
// export recorded, which must stay what the client's windows get meanwhile; from the client's
// own loop (or a wait that runs at the client's precision) the precision is set and the
// current word becomes the caller's.
class CallbackPrecision {
public:
    CallbackPrecision() noexcept {
        const bool inside = (fpu::caller_word & fpu::kInside) != 0;
        if (!inside || (fpu::control_word() & fpu::kPrecisionMask) != fpu::kPrecision64) precision_.emplace();
    }

private:
    std::optional<ExtendedPrecision> precision_;
};

// A callback that reaches the core: under the library lock, taken as the exports take it,
// whichever loop (the library's or the client's own) dispatched it, at the library's precision.
template <class R, class Body>
R locked_callback_barrier(R failure, Body&& body) noexcept {
    CallbackPrecision precision;
    return callback_barrier(failure, [&]() -> R {
        LibraryLock lock;
        return std::forward<Body>(body)();
    });
}

}  // namespace qv::win32
