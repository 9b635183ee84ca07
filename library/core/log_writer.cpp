// The log files (their stack and the started list), the writer (time stamps, size limit,
// bounded writes that leave no part of a batch behind), the debugger's copy of every batch,
// and the C library's port for both.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

#include "core/log_files.h"
#include "core/text_forms.h"

namespace qv {

namespace {

// Bytes handed to the file system in one write: a large dump is never copied whole.
constexpr size_t kFilePiece = size_t(1) << 20;
// Bytes handed to the debugger in one text: its viewers cut longer texts.
constexpr size_t kDebuggerPiece = 4000;
constexpr char kLineEnd[] = "\r\n";

// Gathers texts into pieces of at most `limit` bytes for `sink`. A text that fits is never
// split between two pieces (the texts are lines, so the pieces are cut at line ends); a longer
// one is cut at the limit. After the sink has failed, nothing more is handed to it.
class Pieces {
public:
    using Sink = std::function<bool(std::string_view)>;
    Pieces(size_t limit, Sink sink) : limit_(limit), sink_(std::move(sink)) {}
    void add(std::string_view text) {
        if (failed_) return;
        if (buf_.size() + text.size() > limit_) flush();
        while (!failed_ && text.size() > limit_) {
            failed_ = !sink_(text.substr(0, limit_));
            text.remove_prefix(limit_);
        }
        if (!failed_) buf_.append(text);
    }
    // Hands over what is gathered; false when the sink failed at any time.
    bool finish() {
        flush();
        return !failed_;
    }

private:
    void flush() {
        if (!failed_ && !buf_.empty()) failed_ = !sink_(buf_);
        buf_.clear();
    }
    size_t limit_;
    Sink sink_;
    std::string buf_;
    bool failed_ = false;
};

// The lines of a batch that are written: up to the last one that is not empty, with a line
// end after the last when it has none (else it would run on into the next batch's first line).
template <class F>
void for_each_batch_text(const std::vector<std::string>& lines, F&& f) {
    size_t last = lines.size();
    while (last > 0 && lines[last - 1].empty()) --last;
    std::string tail;  // the batch's last two bytes
    for (size_t i = last; i > 0 && tail.size() < 2; --i) {
        const std::string& l = lines[i - 1];
        tail.insert(0, l, l.size() - std::min(l.size(), 2 - tail.size()));
    }
    for (size_t i = 0; i < last; ++i) f(std::string_view(lines[i]));
    if (last > 0 && tail != kLineEnd) f(std::string_view(kLineEnd));
}

// Hands `text` on with `stamp` in front of every line that begins in it; `at_line_start` says
// whether the text before ended a line.
template <class F>
void stamped(std::string_view text, std::string_view stamp, bool& at_line_start, F&& f) {
    while (!text.empty()) {
        if (at_line_start) f(stamp);
        const size_t lf = text.find('\n');
        const size_t n = lf == std::string_view::npos ? text.size() : lf + 1;
        f(text.substr(0, n));
        at_line_start = lf != std::string_view::npos;
        text.remove_prefix(n);
    }
}

std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v % 100);
    return b;
}

}  // namespace

std::string time_stamp(const LogFile::Time& t, int32_t form) {
    char ms[8];
    std::snprintf(ms, sizeof ms, "%03d", t.millisecond % 1000);
    std::string s = two(t.hour) + ":" + two(t.minute) + ":" + two(t.second) + "." + ms + " ";
    if (form == kLogTimeWithDate) {
        char y[8];
        std::snprintf(y, sizeof y, "%04d", t.year % 10000);
        s = std::string(y) + "-" + two(t.month) + "-" + two(t.day) + " " + s;
    }
    return s;
}

LogFiles::LogFiles()
    : stack_{std::string(), kFirstLogName}, started_names_{std::string(), kFirstLogName}, started_flags_{0, 0} {}

void LogFiles::name_first(const std::string& name) {
    stack_.back() = name;
    started_names_[1] = name;
}

const std::string& LogFiles::push(const std::string& name) {
    if (!remove_blanks(name).empty() && name != stack_.back()) {
        if (int32_t(stack_.size()) - 1 == capacity_) grow_capacity();
        stack_.push_back(name);
        bool known = false;
        for (size_t i = 1; i < started_names_.size(); ++i)
            if (started_names_[i] == name) known = true;
        if (!known) {
            if (int32_t(started_names_.size()) - 1 == capacity_) grow_capacity();
            started_names_.push_back(name);
            started_flags_.push_back(0);
        }
    }
    return stack_.back();
}

const std::string& LogFiles::pop() {
    if (stack_.size() > 2) stack_.pop_back();
    return stack_.back();
}

bool LogFiles::started(const std::string& name) const {
    const std::string key = upper(name);
    for (size_t i = 1; i < started_names_.size(); ++i)
        if (upper(started_names_[i]) == key) return started_flags_[i] != 0;
    return false;
}

size_t LogFiles::started_entry(const std::string& name) {
    const std::string key = upper(name);
    for (size_t i = 1; i < started_names_.size(); ++i)
        if (upper(started_names_[i]) == key) return i;
    // Every name on the stack is in the list; keep it that way should it ever miss.
    if (started_names_.size() - 1 == size_t(capacity_)) grow_capacity();
    started_names_.push_back(name);
    started_flags_.push_back(0);
    return started_names_.size() - 1;
}

int32_t LogFiles::write(const std::vector<std::string>& lines, const Batch& b, LogFile& port, const Report& report_to) {
    const std::string name = stack_.back();
    const size_t entry = started_entry(name);

    auto report = [&](const LogFile::Failure& f) {
        report_to("Error on write file:" + name + "\r\nType error:" + f.step + " " + f.detail, "Error_Write_file");
        return 0;
    };

    // One stamp for the whole batch, header included.
    const std::string stamp = b.log_time == kLogTimeOnly || b.log_time == kLogTimeWithDate
                                  ? time_stamp(port.local_time(), b.log_time)
                                  : std::string();
    // Every byte of the batch's lines goes through here, stamped when stamps are asked for.
    auto each_text = [&](auto&& f) {
        bool at_line_start = true;
        for_each_batch_text(lines, [&](std::string_view text) {
            if (stamp.empty()) f(text);
            else stamped(text, stamp, at_line_start, f);
        });
    };

    bool create = !started_flags_[entry];
    if (!create && b.log_max_kb > 0) {
        // The file is renamed out of the way before the batch would take it past the limit; a
        // batch larger than the limit then goes whole into the new file.
        const auto length = port.size(name);
        uint64_t batch = 0;
        each_text([&](std::string_view t) { batch += t.size(); });
        if (length && *length > 0 && *length + batch > uint64_t(b.log_max_kb) * 1024) {
            if (const auto failure = port.rename(name, name + ".1")) report(*failure);  // goes on appending
            else create = true;
        }
    }
    const std::string header = create ? "Master Counter: " + str_form(b.master_counter) + " \r\n" : std::string();

    if (const auto failure = port.open(name, create)) return report(*failure);
    // Started once the file was created, even when writing to it fails after that.
    if (create) started_flags_[entry] = 1;
    // Whatever leaves this function, the file is closed, and a batch that did not reach the
    // file whole leaves nothing of itself in it.
    struct OpenFile {
        LogFile& port;
        uint64_t keep = 0;  // the header, once written
        bool open = true;
        ~OpenFile() {
            if (!open) return;
            port.cut_back(keep);
            port.close();
        }
    } file{port};

    std::optional<LogFile::Failure> failure;
    auto sink = [&](std::string_view piece) {
        failure = port.write(piece);
        return !failure;
    };
    if (create) {
        // The header in a write of its own: a batch that fails after it leaves a started file
        // with its header.
        if (sink(stamp + header)) file.keep = stamp.size() + header.size();
    }
    if (!failure) {
        Pieces body(kFilePiece, sink);
        each_text([&](std::string_view t) { body.add(t); });
        body.finish();
    }
    file.open = false;
    if (failure) {
        port.cut_back(file.keep);
        port.close();
        return report(*failure);
    }
    if (const auto closing = port.close()) return report(*closing);
    return 1;
}

void send_to_debugger(const std::vector<std::string>& lines, LogFile& port) {
    if (!port.debugger_listens()) return;
    Pieces pieces(kDebuggerPiece, [&](std::string_view piece) {
        // The debugger reads a text up to its first zero byte: one inside a line is shown as a
        // blank rather than ending the text there.
        std::string text(piece);
        std::replace(text.begin(), text.end(), '\0', ' ');
        port.debug_string(text);
        return true;
    });
    for_each_batch_text(lines, [&](std::string_view t) { pieces.add(t); });
    pieces.finish();
}

// ---- the C library's port -------------------------------------------------------------------

namespace {
LogFile::Failure stdio_failure(const char* step, int code) {
    return LogFile::Failure{step, "(" + std::to_string(code) + ") " + std::strerror(code)};
}
}  // namespace

StdioLogFile::~StdioLogFile() {
    if (file_) std::fclose(file_);
}

std::optional<LogFile::Failure> StdioLogFile::open(const std::string& name, bool create) {
    if (file_) std::fclose(file_);
    errno = 0;
    file_ = std::fopen(name.c_str(), create ? "wb" : "ab");
    if (!file_) return stdio_failure(create ? "create" : "open", errno);
    std::setvbuf(file_, nullptr, _IONBF, 0);  // every piece goes to the system in one write
    name_ = name;
    std::fseek(file_, 0, SEEK_END);
    const long at = std::ftell(file_);
    length_before_ = at > 0 ? uint64_t(at) : 0;
    return std::nullopt;
}

std::optional<LogFile::Failure> StdioLogFile::write(std::string_view bytes) {
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        return stdio_failure("write", errno ? errno : EIO);
    return std::nullopt;
}

void StdioLogFile::cut_back(uint64_t keep) {
    if (!file_) return;
    // The C library cannot shorten a file, so the part to keep is written anew. Only a failed
    // write comes here, and this port serves the native builds, never the DLL (std::filesystem
    // would do it in place at the price of a much larger library).
    std::fclose(file_);
    file_ = nullptr;
    const uint64_t length = length_before_ + keep;
    std::string kept;
    if (std::FILE* in = std::fopen(name_.c_str(), "rb")) {
        char buffer[1 << 16];
        size_t n;
        while (kept.size() < length && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) kept.append(buffer, n);
        std::fclose(in);
    }
    if (kept.size() > length) kept.resize(size_t(length));
    if (std::FILE* out = std::fopen(name_.c_str(), "wb")) {
        std::fwrite(kept.data(), 1, kept.size(), out);
        std::fclose(out);
    }
    file_ = std::fopen(name_.c_str(), "ab");
    if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
}

std::optional<LogFile::Failure> StdioLogFile::close() {
    if (!file_) return std::nullopt;
    const int r = std::fclose(file_);
    file_ = nullptr;
    if (r != 0) return stdio_failure("close", errno ? errno : EIO);
    return std::nullopt;
}

std::optional<uint64_t> StdioLogFile::size(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return std::nullopt;
    const bool ended = std::fseek(f, 0, SEEK_END) == 0;
    const long n = ended ? std::ftell(f) : -1;
    std::fclose(f);
    if (n < 0) return std::nullopt;
    return uint64_t(n);
}

std::optional<LogFile::Failure> StdioLogFile::rename(const std::string& from, const std::string& to) {
    errno = 0;
    if (std::rename(from.c_str(), to.c_str()) != 0) return stdio_failure("rename", errno ? errno : EIO);
    return std::nullopt;
}

LogFile::Time StdioLogFile::local_time() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
#if defined(_WIN32)
    localtime_s(&tm, &secs);
#else
    localtime_r(&secs, &tm);
#endif
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return Time{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms)};
}

}  // namespace qv
