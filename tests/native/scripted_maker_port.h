// A key maker port double: files in memory, and a record of everything shown, with a scripted
// user at the key table.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "keymaker/maker.h"

namespace qv::test {

class ScriptedMakerPort : public keymaker::MakerPort {
public:
    struct Box { std::string text, caption; };
    struct Report { std::string label; std::vector<std::string> values; };

    // The file system.
    std::map<std::string, std::string> files;
    std::set<std::string> unreadable;      // exist, but reading fails
    int reads_before_failure = -1;         // reads that succeed before every later one fails
    std::set<std::string> unwritable;
    std::string error_text = "Access is denied.";
    int32_t error_number = 5;

    // What was shown.
    std::vector<Box> boxes;
    std::vector<std::vector<std::string>> shown_lines;
    std::vector<Report> reports;
    std::vector<keymaker::KeyTable> tables;  // as shown, before the user's changes
    std::vector<std::string> reads, writes;

    // The user at the key table.
    std::function<void(keymaker::KeyTable&)> on_table;

    bool file_exists(const std::string& name) override { return files.count(name) || unreadable.count(name); }
    keymaker::FileText read_file(const std::string& name) override {
        reads.push_back(name);
        keymaker::FileText f;
        const bool fails = unreadable.count(name) || (reads_before_failure >= 0 && int(reads.size()) > reads_before_failure);
        if (fails || !files.count(name)) {
            f.error_text = error_text;
            f.error_number = error_number;
            return f;
        }
        f.ok = true;
        f.bytes = files[name];
        return f;
    }
    bool write_file(const std::string& name, const std::string& bytes) override {
        writes.push_back(name);
        if (unwritable.count(name)) return false;
        files[name] = bytes;
        return true;
    }
    void message_box(const std::string& text, const std::string& caption) override { boxes.push_back({text, caption}); }
    void show_lines(const std::vector<std::string>& lines) override { shown_lines.push_back(lines); }
    void report(const std::string& label, const std::vector<std::string>& values) override {
        reports.push_back({label, values});
    }
    void show_key_table(keymaker::KeyTable& table) override {
        tables.push_back(table);
        if (on_table) on_table(table);
    }
};

// Lines joined with CR LF after each, as a declaration file holds them.
inline std::string crlf_file(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

}  // namespace qv::test
