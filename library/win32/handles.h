// Owning wrappers for the Win32 handles the shell creates: each is closed once, when its owner goes.
#pragma once
#include <windows.h>

#include <utility>

namespace qv::win32 {

// One owned handle. Traits says which value is "none" and how the handle is closed; close()
// hands back what the system said, for the callers that report a failed close.
template <class Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Handle h) noexcept : h_(h) {}
    ~UniqueHandle() { close(); }
    UniqueHandle(UniqueHandle&& other) noexcept : h_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != Traits::none(); }
    // Gives the handle up without closing it.
    Handle release() noexcept { return std::exchange(h_, Traits::none()); }
    // Owns `h` from now on; the handle held so far is closed.
    void reset(Handle h = Traits::none()) noexcept {
        const Handle old = std::exchange(h_, h);
        if (old != Traits::none()) Traits::close(old);
    }
    // Closes the handle now; true when there was none or the system closed it.
    bool close() noexcept {
        const Handle old = release();
        return old == Traits::none() || Traits::close(old);
    }

private:
    Handle h_ = Traits::none();
};

namespace handle_traits {
// CreateFile answers INVALID_HANDLE_VALUE, not null, when it fails.
struct File {
    using Handle = HANDLE;
    static Handle none() noexcept { return INVALID_HANDLE_VALUE; }
    static bool close(Handle h) noexcept { return CloseHandle(h) != FALSE; }
};
// Events, mutexes and the other kernel objects whose failure value is null.
struct Kernel {
    using Handle = HANDLE;
    static Handle none() noexcept { return nullptr; }
    static bool close(Handle h) noexcept { return CloseHandle(h) != FALSE; }
};
struct Search {
    using Handle = HANDLE;
    static Handle none() noexcept { return INVALID_HANDLE_VALUE; }
    static bool close(Handle h) noexcept { return FindClose(h) != FALSE; }
};
template <class Object>
struct Gdi {
    using Handle = Object;
    static Handle none() noexcept { return nullptr; }
    static bool close(Handle h) noexcept { return DeleteObject(h) != FALSE; }
};
struct Module {
    using Handle = HMODULE;
    static Handle none() noexcept { return nullptr; }
    static bool close(Handle h) noexcept { return FreeLibrary(h) != FALSE; }
};
// A buffer the system allocated for the caller (FORMAT_MESSAGE_ALLOCATE_BUFFER and the like).
template <class Pointer>
struct Local {
    using Handle = Pointer;
    static Handle none() noexcept { return nullptr; }
    static bool close(Handle h) noexcept { return LocalFree(reinterpret_cast<HLOCAL>(h)) == nullptr; }
};
}  // namespace handle_traits

using UniqueFile = UniqueHandle<handle_traits::File>;
using UniqueKernelHandle = UniqueHandle<handle_traits::Kernel>;
using UniqueSearch = UniqueHandle<handle_traits::Search>;
using UniqueFont = UniqueHandle<handle_traits::Gdi<HFONT>>;
using UniqueBrush = UniqueHandle<handle_traits::Gdi<HBRUSH>>;
using UniqueModule = UniqueHandle<handle_traits::Module>;
template <class Pointer>
using UniqueLocal = UniqueHandle<handle_traits::Local<Pointer>>;

}  // namespace qv::win32
