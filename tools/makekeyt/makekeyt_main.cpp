// MakeKeyT.exe: the key maker MAKEKEYT as a console program beside QUORVALE.DLL.
//
//   MakeKeyT.exe FILE [TYPE]
//
// Reads the TYPE declarations of FILE, shows TYPE's key table (the user marks members hidden
// or binary), writes FILE.MKT and prints the key on standard output. Without TYPE (or with a
// blank one) it writes every TYPE's key to FILE.MKT, as MAKEKEYT does for an empty type name,
// and prints that file. Dropping a declaration file onto the program runs it without TYPE.
//
// Exit codes: 0 the key file was written; 1 the key maker reported an error (no such file,
// a faulty declaration, no such TYPE) in its own message; 2 wrong arguments; 3 the key was
// made but FILE.MKT could not be written; 4 the maker failed inside (out of memory).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "keymaker/key_file.h"
#include "keymaker/maker.h"
#include "keymaker/win32/makekeyt.h"
#include "quorvale_client.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitReported = 1;
constexpr int kExitUsage = 2;
constexpr int kExitKeyFileNotWritten = 3;
constexpr int kExitFailure = 4;

using qv::keymaker::FileText;
using qv::keymaker::KeyTable;
using qv::keymaker::MakerPort;

// Passes every request on to the port MAKEKEYT uses and notes what the program must tell its
// caller: whether the maker reported an error (only its error paths show a message box or a
// value list) and what it wrote as the key file.
class WatchedPort final : public MakerPort {
public:
    explicit WatchedPort(MakerPort& inner) : inner_(inner) {}

    bool file_exists(const std::string& name) override { return inner_.file_exists(name); }
    FileText read_file(const std::string& name) override { return inner_.read_file(name); }
    bool write_file(const std::string& name, const std::string& bytes) override {
        key_file_written = inner_.write_file(name, bytes);
        key_file_tried = true;
        key_file_text = bytes;
        return key_file_written;
    }
    void message_box(const std::string& text, const std::string& caption) override {
        reported = true;
        message = text;
        inner_.message_box(text, caption);
    }
    void show_lines(const std::vector<std::string>& lines) override {
        reported = true;
        inner_.show_lines(lines);
    }
    void report(const std::string& label, const std::vector<std::string>& values) override {
        reported = true;
        in_window_message = true;
        message.clear();
        for (const std::string& v : values) message += v;
        inner_.report(label, values);
    }
    void show_key_table(KeyTable& table) override { inner_.show_key_table(table); }

    bool reported = false;
    bool in_window_message = false;  // the report went to the Window Message (no box of its own)
    std::string message;             // what the maker said, as one text
    bool key_file_tried = false;
    bool key_file_written = false;
    std::string key_file_text;

private:
    MakerPort& inner_;
};

void write_to(DWORD which, const std::string& text) {
    HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
    size_t done = 0;
    while (done < text.size()) {
        DWORD wrote = 0;
        if (!WriteFile(h, text.data() + done, DWORD(text.size() - done), &wrote, nullptr) || wrote == 0) return;
        done += wrote;
    }
}

void say(const std::string& line) { write_to(STD_ERROR_HANDLE, "MakeKeyT: " + line + "\r\n"); }

// The maker's message on one line: its line ends become "; ", runs of blanks one blank.
std::string one_line(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            out += "; ";
        } else if (c != ' ' || out.empty() || out.back() != ' ') {
            out += c;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || argv[1][0] == '\0') {
        write_to(STD_ERROR_HANDLE,
                 "usage: MakeKeyT.exe FILE [TYPE]\r\n"
                 "  Makes the TypeElem key of TYPE from the TYPE declarations in FILE: shows the key\r\n"
                 "  table, writes FILE.MKT and prints the key. Without TYPE every TYPE's key goes to\r\n"
                 "  FILE.MKT, which is printed.\r\n");
        return kExitUsage;
    }
    const std::string file = argv[1];
    std::string type = argc == 3 ? argv[2] : "";
    try {
        std::unique_ptr<MakerPort> port = qv::keymaker::win32::win32_maker_port();
        WatchedPort watched(*port);
        const std::string key = qv::keymaker::make_key_t(watched, file, type, qv::keymaker::Variant::kStandard);
        if (watched.reported || !watched.key_file_tried) {
            say(watched.message.empty() ? "no key made from " + file : one_line(watched.message));
            if (watched.in_window_message) {
                // The maker's value list stands in the Window Message, which closes with this
                // process: hold it until the person has read it (the library answers the box
                // by itself in unattended runs).
                qvkit::DynStr text("No key was made: the Window Message shows why.\r\n" + file), caption("MakeKeyT");
                SEEMESSAGEBOX(text.ref(), caption.ref());
            }
            return kExitReported;
        }
        const bool all_types = type.empty();
        write_to(STD_OUTPUT_HANDLE, all_types ? watched.key_file_text : key + "\r\n");
        if (!watched.key_file_written) {
            say("cannot write the key file " + qv::keymaker::key_file_name(file));
            return kExitKeyFileNotWritten;
        }
        return kExitOk;
    } catch (...) {
        say("the key maker failed (out of memory)");
        return kExitFailure;
    }
}
