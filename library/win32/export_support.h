// What every export file shares: the library instance, the exception barrier and the
// marshalling of arguments by kind. An export is then a few lines: take the arguments apart,
// call the core, hand the results back.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include "core/library.h"
#include "win32/fpu_precision.h"
#include "win32/library_lock.h"
#include "win32/marshal.h"

namespace qv::win32 {

// The process's library instance (dllmain.cpp).
Library& lib();
// The same, or null when loading could not create it.
Library* lib_or_null() noexcept;

// The export's name from the signature of the function that calls the barrier: the word
// before its parameter list.
std::string_view export_name(std::string_view function);

// Every export runs here: under the library lock, at the library's x87 precision (the caller's
// control word comes back on return), and whatever goes wrong inside, the client gets the
// export's failure value. An allocation failure is told to the user first, naming the export
// (found from where the barrier is called) and the call's label.
template <class R, class Body>
R barrier(R failure, Body&& body, std::source_location where = std::source_location::current()) noexcept {
    ExtendedPrecision precision;
    try {
        LibraryLock lock;
        Library* library = lib_or_null();
        if (!library) return body();
        return library->guarded(export_name(where.function_name()), failure, std::forward<Body>(body));
    } catch (...) {
        return failure;
    }
}

// The options text by reference: read at entry, and the rewritten text stored back into the
// caller's variable when the call has run. A null address reads as "" and is never written.
class OptionsRef {
public:
    explicit OptionsRef(DynString* ref) : ref_(ref), before_(read_string_ref(ref)), text_(before_) {}
    std::string& text() { return text_; }
    void write_back() { rewrite_string_ref(ref_, before_, text_); }

private:
    DynString* ref_;
    std::string before_, text_;
};

// Runs body(options text) and writes the options back; the body's result is returned.
template <class Body>
auto with_options(DynString* options, Body&& body) {
    OptionsRef opts(options);
    auto result = body(opts.text());
    opts.write_back();
    return result;
}

// A block of client memory at a 32-bit address: null or a length of 0 or less is empty. Only
// the readable part from the start is given: a wrong length ends the dump at the last
// readable byte instead of taking the client down.
std::span<const uint8_t> client_bytes(uint32_t address, int32_t length);

// A client variable of `width` bytes at its address, read and written in place; a null
// address is no variable (an empty span).
inline std::span<uint8_t> client_variable(void* address, size_t width) {
    if (!address) return {};
    return {static_cast<uint8_t*>(address), width};
}

}  // namespace qv::win32

// Exported through quorvale.def under their undecorated names.
#define QV_EXPORT extern "C"
