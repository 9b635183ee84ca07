// How a batch reaches the log file. The file must be complete after every debug call, so each
// batch is one open, one write of all its bytes and one close; a port does exactly that and
// nothing more. The core's own port uses the C library; the DLL hands in one on the system's
// calls, which appends without a seek.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qv {

class LogFile {
public:
    virtual ~LogFile() = default;
    struct Failure {
        const char* step;    // "create", "open", "write" or "close"
        std::string detail;  // the system's number and text of the failure
    };
    // Creates the file anew (emptying an existing one) when `create`, else opens it for
    // appending (creating it when it is gone); other processes may read and write it meanwhile.
    // Then writes `bytes` (when there are any) in one write and closes the file. Nothing on
    // success.
    virtual std::optional<Failure> write_batch(const std::string& name, bool create, std::string_view bytes) = 0;
};

// The C library's files: the port of the core when no other is given.
class StdioLogFile final : public LogFile {
public:
    std::optional<Failure> write_batch(const std::string& name, bool create, std::string_view bytes) override;
};

}  // namespace qv
