// The log files: the stack of names the file exports push and pop, the list of the files this
// run has started (created anew), and the writer that puts a batch into the file on top.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/log_file.h"

namespace qv {

// The time stamp of a log-file line in one of the forms kLogTimeOnly and kLogTimeWithDate.
std::string time_stamp(const LogFile::Time& t, int32_t form);

class LogFiles {
public:
    LogFiles();

    // The file that output goes to.
    const std::string& top() const { return stack_.back(); }
    // The configuration's first file: it takes the place of the file on top and of the first
    // started name.
    void name_first(const std::string& name);
    // DEBUGFB: the name goes on top unless it is blank or on top already; it is then known as
    // a file of this run. Returns the file on top.
    const std::string& push(const std::string& name);
    // DEBUGFT: the file on top goes unless it is the last. Returns the file on top.
    const std::string& pop();
    // The stack and the started-file list share one capacity, grown ten at a time.
    int32_t capacity() const { return capacity_; }
    // Whether the file of that name was created anew in this run (names compared without
    // regard to case).
    bool started(const std::string& name) const;
    // Names on the stack, and names known as files of this run.
    size_t depth() const { return stack_.size() - 1; }
    size_t known_count() const { return started_names_.size() - 1; }
    // The first name known (the configuration's first file).
    const std::string& first_known() const { return started_names_[1]; }

    // What a batch is written with besides its lines.
    struct Batch {
        int32_t master_counter = 0;  // for the header of a file that is created
        int32_t log_time = 0;        // the configuration's LogTime
        int32_t log_max_kb = 0;      // the configuration's LogMaxKB
    };
    // Writes the batch to the file on top: created with a header the first time in this run,
    // appended after that, renamed out of the way before it would grow past the size limit.
    // A failure is told through `report` (text, title) and leaves nothing of the batch in the
    // file. Returns 1 when the batch was written, else 0.
    using Report = std::function<void(const std::string& text, const std::string& title)>;
    int32_t write(const std::vector<std::string>& lines, const Batch& batch, LogFile& port, const Report& report);

private:
    size_t started_entry(const std::string& name);
    void grow_capacity() { capacity_ += 10; }
    int32_t capacity_ = 10;
    std::vector<std::string> stack_;          // entries 1..top, index 0 unused
    std::vector<std::string> started_names_;  // entries 1..count, index 0 unused
    std::vector<int32_t> started_flags_;
};

// With the key DebugOutput: the batch's lines to the debugger, in pieces cut at line ends.
void send_to_debugger(const std::vector<std::string>& lines, LogFile& port);

}  // namespace qv
