#include "win32/log_file_win32.h"

#include <windows.h>

#include "win32/system_helpers.h"

namespace qv::win32 {

namespace {

LogFile::Failure failure(const char* step) {
    const DWORD code = GetLastError();
    return {step, "(" + std::to_string(code) + ") " + system_message(code)};
}

}  // namespace

std::optional<LogFile::Failure> Win32LogFile::write_batch(const std::string& name, bool create,
                                                         std::string_view bytes) {
    // Appending with FILE_APPEND_DATA puts every write at the end of the file, however many
    // processes write to it, without a seek of our own.
    HANDLE h = CreateFileA(name.c_str(), create ? GENERIC_WRITE : FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, create ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return failure(create ? "create" : "open");
    std::optional<Failure> result;
    DWORD written = 0;
    if (!bytes.empty() && (!WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr) ||
                           written != bytes.size())) {
        if (written != bytes.size() && GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_WRITE_FAULT);
        result = failure("write");
    }
    if (!CloseHandle(h) && !result) result = failure("close");
    return result;
}

}  // namespace qv::win32
