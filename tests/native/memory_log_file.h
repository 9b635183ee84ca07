// A log-file port double: files held in memory, every call recorded, writes that can be made
// to fail or to stop short, a clock the test sets and the debugger's texts collected.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/log_file.h"

namespace qv::test {

class MemoryLogFile final : public LogFile {
public:
    struct Opening {
        std::string name;
        bool create;
        std::vector<std::string> writes;
        std::optional<uint64_t> cut_back_keep;
    };
    std::map<std::string, std::string> files;
    std::vector<Opening> openings;
    std::vector<std::pair<std::string, std::string>> renames;
    std::vector<std::string> debug_texts;
    bool debugger = true;  // whether a debugger listens
    Time now{2026, 12, 13, 9, 5, 7, 42};
    // Failures to give: the write with this number (1 = the first write ever) takes only
    // `short_bytes` of its bytes and fails with `write_failure`.
    int fail_write_number = 0;
    size_t short_bytes = 0;
    Failure write_failure{"write", "(112) There is not enough space on the disk."};
    std::optional<Failure> rename_failure;

    std::optional<Failure> open(const std::string& name, bool create) override {
        if (create || !files.count(name)) files[name].clear();
        openings.push_back({name, create, {}, std::nullopt});
        length_before_ = files[name].size();
        return std::nullopt;
    }
    std::optional<Failure> write(std::string_view bytes) override {
        auto& o = openings.back();
        o.writes.emplace_back(bytes);
        if (++write_count_ == fail_write_number) {
            files[o.name].append(bytes.substr(0, std::min(short_bytes, bytes.size())));
            return write_failure;
        }
        files[o.name].append(bytes);
        return std::nullopt;
    }
    void cut_back(uint64_t keep) override {
        auto& o = openings.back();
        o.cut_back_keep = keep;
        auto& f = files[o.name];
        if (f.size() > length_before_ + keep) f.resize(length_before_ + keep);
    }
    std::optional<Failure> close() override { return std::nullopt; }
    std::optional<uint64_t> size(const std::string& name) override {
        if (!files.count(name)) return std::nullopt;
        return files[name].size();
    }
    std::optional<Failure> rename(const std::string& from, const std::string& to) override {
        renames.emplace_back(from, to);
        if (rename_failure) return rename_failure;
        files[to] = files[from];
        files.erase(from);
        return std::nullopt;
    }
    Time local_time() override { return now; }
    bool debugger_listens() override { return debugger; }
    void debug_string(const std::string& text) override { debug_texts.push_back(text); }

private:
    int write_count_ = 0;
    uint64_t length_before_ = 0;
};

}  // namespace qv::test
