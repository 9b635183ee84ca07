// The x87 precision the library computes at, and the caller's own for the client code it calls.
//
// The library's arithmetic is done in 80-bit extended precision, but the x87 rounds every result
// to the mantissa width its precision control names, and that control is the caller's: hosts
// built with other run times set it to 53 bits. So every way into the library sets 64 bits and
// gives the caller's control word back on the way out, and the library's window loops give the
// client code they dispatch (its window procedures, its timers) the caller's word again.
#pragma once

#include <cstdint>

namespace qv::win32 {

namespace fpu {

// Precision control field of the x87 control word, and its 64-bit mantissa setting.
inline constexpr uint16_t kPrecisionMask = 0x0300;
inline constexpr uint16_t kPrecision64 = 0x0300;

#if defined(__i386__) || defined(__x86_64__)
inline uint16_t control_word() {
    uint16_t cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw) : : "memory");
    return cw;
}
inline void set_control_word(uint16_t cw) { __asm__ __volatile__("fldcw %0" : : "m"(cw) : "memory"); }
#else
inline uint16_t control_word() { return kPrecision64; }
inline void set_control_word(uint16_t) {}
#endif

// The control word of the caller of the innermost library entry on this thread, marked with
// kInside; 0 outside the library.
inline constexpr uint32_t kInside = 0x10000;
inline thread_local uint32_t caller_word = 0;

}  // namespace fpu

// For the length of a way into the library (export, or a library window procedure reached from
// the client's own loop): 64-bit precision, and the caller's control word back at the end.
// Only the precision control changes; rounding and exception masks stay the caller's.
class ExtendedPrecision {
public:
    ExtendedPrecision() noexcept : saved_(fpu::control_word()), outer_word_(fpu::caller_word) {
        fpu::caller_word = fpu::kInside | saved_;
        if ((saved_ & fpu::kPrecisionMask) != fpu::kPrecision64)
            fpu::set_control_word(uint16_t((saved_ & ~fpu::kPrecisionMask) | fpu::kPrecision64));
    }
    ~ExtendedPrecision() {
        fpu::set_control_word(saved_);
        fpu::caller_word = outer_word_;
    }
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
    uint16_t saved_;
    uint32_t outer_word_;
};

// Inside the library, for the length of code that may run the client's (a wait that serves sent
// messages, a dispatch to a client window or timer, a system message box): the caller's control
// word, and the library's back afterwards. Outside any library entry, or when `client_code` is
// false, it changes nothing.
class CallerPrecision {
public:
    explicit CallerPrecision(bool client_code = true) noexcept
        : caller_word_(client_code ? fpu::caller_word : 0), library_word_(caller_word_ ? fpu::control_word() : 0) {
        if (caller_word_) fpu::set_control_word(uint16_t(caller_word_));
    }
    ~CallerPrecision() {
        if (caller_word_) fpu::set_control_word(library_word_);
    }
    CallerPrecision(const CallerPrecision&) = delete;
    CallerPrecision& operator=(const CallerPrecision&) = delete;

private:
    uint32_t caller_word_;
    uint16_t library_word_;
};

}  // namespace qv::win32
