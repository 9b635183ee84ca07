// The log file on the system's own calls: a batch costs one open, one write and one close,
// the least that leaves the file complete after every call.
#pragma once
#include "core/log_file.h"

namespace qv::win32 {

class Win32LogFile final : public LogFile {
public:
    std::optional<Failure> write_batch(const std::string& name, bool create, std::string_view bytes) override;
};

}  // namespace qv::win32
