// How a batch reaches the log file, and the debugger's output. The file must be complete after
// every debug call, so each batch is one open, its bytes in bounded pieces and one close; a
// failed write sets the file back to its length before the batch, so that no part of a batch
// stays. The core's own port uses the C library; the DLL hands in one on the system's calls.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

class LogFile {
public:
    virtual ~LogFile() = default;
    struct Failure {
        const char* step;    // "create", "open", "write", "close" or "rename"
        std::string detail;  // the system's number and text of the failure
    };
    // The local time of a batch, for the time stamps of the log file.
    struct Time {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    };

    // Opens the file for one batch: created anew (emptying an existing one) when `create`, else
    // opened for appending (created when it is gone); other processes may read and write it
    // meanwhile. The file stays open until close().
    virtual std::optional<Failure> open(const std::string& name, bool create) = 0;
    // Appends all of `bytes` to the open file. A write that takes fewer bytes is a failure, told
    // with the system's own cause.
    virtual std::optional<Failure> write(std::string_view bytes) = 0;
    // Sets the open file back to its length when open() was called plus `keep` bytes (those of
    // the writes of this opening that are to stay).
    virtual void cut_back(uint64_t keep) = 0;
    virtual std::optional<Failure> close() = 0;
    // The length of a closed file in bytes; nothing when it cannot be found.
    virtual std::optional<uint64_t> size(const std::string& name) = 0;
    // Renames a closed file, replacing a file that has the new name.
    virtual std::optional<Failure> rename(const std::string& from, const std::string& to) = 0;
    virtual Time local_time() = 0;
    // Whether a debugger or a debug-output viewer may take texts: the batch is not cut into
    // texts for nobody.
    virtual bool debugger_listens() = 0;
    // Hands a text to the debugger of the process (the text holds no zero byte).
    virtual void debug_string(const std::string& text) = 0;
};

// The C library's files: the port of the core when no other is given.
class StdioLogFile final : public LogFile {
public:
    ~StdioLogFile() override;
    std::optional<Failure> open(const std::string& name, bool create) override;
    std::optional<Failure> write(std::string_view bytes) override;
    void cut_back(uint64_t keep) override;
    std::optional<Failure> close() override;
    std::optional<uint64_t> size(const std::string& name) override;
    std::optional<Failure> rename(const std::string& from, const std::string& to) override;
    Time local_time() override;
    bool debugger_listens() override { return false; }
    void debug_string(const std::string&) override {}

private:
    std::FILE* file_ = nullptr;
    std::string name_;
    uint64_t length_before_ = 0;
};

}  // namespace qv
