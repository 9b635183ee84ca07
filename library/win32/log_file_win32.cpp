// The log file and the debugger's output on KERNEL32.
#include "win32/log_file_win32.h"

#include "win32/system_helpers.h"

namespace qv::win32 {

namespace {

LogFile::Failure failure(const char* step, DWORD code) {
    return {step, "(" + std::to_string(code) + ") " + system_message(code)};
}

// Bytes given to one WriteFile call.
constexpr DWORD kMaxWrite = DWORD(1) << 30;

}  // namespace

std::optional<LogFile::Failure> Win32LogFile::open(const std::string& name, bool create) {
    if (handle_) close();
    // Appending with FILE_APPEND_DATA puts every write at the end of the file, however many
    // processes write to it, without a seek of our own.
    handle_.reset(CreateFileA(name.c_str(), create ? GENERIC_WRITE : FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, create ? CREATE_ALWAYS : OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle_) return failure(create ? "create" : "open", GetLastError());
    name_ = name;
    LARGE_INTEGER length{};
    length_before_ = GetFileSizeEx(handle_.get(), &length) ? uint64_t(length.QuadPart) : 0;
    return std::nullopt;
}

std::optional<LogFile::Failure> Win32LogFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD n = bytes.size() < kMaxWrite ? DWORD(bytes.size()) : kMaxWrite;
        DWORD written = 0;
        // The error number must be this write's own, never one left by an earlier call.
        SetLastError(ERROR_SUCCESS);
        if (!write_file_(handle_.get(), bytes.data(), n, &written, nullptr)) {
            const DWORD code = GetLastError();
            return failure("write", code != ERROR_SUCCESS ? code : ERROR_WRITE_FAULT);
        }
        // A short write is no success: the rest is tried again, so that the system says why
        // it stopped (on a full disk ERROR_DISK_FULL). A write that takes nothing at all and
        // names no cause ran out of room: a disk file takes fewer bytes only when it is full.
        if (written == 0) return failure("write", ERROR_DISK_FULL);
        bytes.remove_prefix(written < n ? written : n);
    }
    return std::nullopt;
}

void Win32LogFile::cut_back(uint64_t keep) {
    if (!handle_) return;
    // The append-only handle cannot set the end of the file: a second one can.
    const UniqueFile file(CreateFileA(name_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    const HANDLE h = file.get();
    LARGE_INTEGER length{}, at{};
    at.QuadPart = LONGLONG(length_before_ + keep);
    if (GetFileSizeEx(h, &length) && length.QuadPart > at.QuadPart && SetFilePointerEx(h, at, nullptr, FILE_BEGIN))
        SetEndOfFile(h);
}

std::optional<LogFile::Failure> Win32LogFile::close() {
    if (!handle_) return std::nullopt;
    if (!handle_.close()) return failure("close", GetLastError());
    return std::nullopt;
}

std::optional<uint64_t> Win32LogFile::size(const std::string& name) {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &a)) return std::nullopt;
    return (uint64_t(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

std::optional<LogFile::Failure> Win32LogFile::rename(const std::string& from, const std::string& to) {
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return failure("rename", GetLastError());
    return std::nullopt;
}

LogFile::Time Win32LogFile::local_time() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return Time{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

bool Win32LogFile::debugger_listens() {
    // Without a debugger, OutputDebugStringA raises and handles an exception only to learn
    // that, then looks for a viewer such as DebugView (which waits on the event below). Asking
    // first costs far less when nobody listens; the viewer is looked for again every
    // kViewerRecheckMs, so one started meanwhile misses at most that much.
    if (IsDebuggerPresent()) return true;
    const ULONGLONG now = GetTickCount64();
    if (!viewer_checked_ || now - viewer_checked_at_ >= kViewerRecheckMs) {
        const UniqueKernelHandle event(OpenEventA(SYNCHRONIZE, FALSE, "DBWIN_BUFFER_READY"));
        viewer_ = bool(event);
        viewer_checked_ = true;
        viewer_checked_at_ = now;
    }
    return viewer_;
}

void Win32LogFile::debug_string(const std::string& text) {
    OutputDebugStringA(text.c_str());
}

}  // namespace qv::win32
