// The log file on the system's own calls: a batch costs one open, its writes and one close,
// the least that leaves the file complete after every call; and the debugger's output.
#pragma once
#include <windows.h>

#include "core/log_file.h"
#include "win32/handles.h"

namespace qv::win32 {

class Win32LogFile final : public LogFile {
public:
    // The system's WriteFile, or a stand-in of the same shape (tests give one that writes short).
    using WriteFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
    explicit Win32LogFile(WriteFn write_file = ::WriteFile) : write_file_(write_file) {}
    ~Win32LogFile() override = default;
    std::optional<Failure> open(const std::string& name, bool create) override;
    std::optional<Failure> write(std::string_view bytes) override;
    void cut_back(uint64_t keep) override;
    std::optional<Failure> close() override;
    std::optional<uint64_t> size(const std::string& name) override;
    std::optional<Failure> rename(const std::string& from, const std::string& to) override;
    Time local_time() override;
    bool debugger_listens() override;
    void debug_string(const std::string& text) override;

private:
    WriteFn write_file_;
    UniqueFile handle_;
    std::string name_;
    uint64_t length_before_ = 0;
    // Whether a debug-output viewer listens, as last looked up.
    static constexpr ULONGLONG kViewerRecheckMs = 100;
    bool viewer_ = false, viewer_checked_ = false;
    ULONGLONG viewer_checked_at_ = 0;
};

}  // namespace qv::win32
