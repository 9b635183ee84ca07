// The key maker's port on Windows: files through KERNEL32, everything a person sees through
// the library's own exports (its message boxes too, so that a run the library answers by
// itself is never held up by one of ours).
#include "keymaker/win32/makekeyt.h"

#include <windows.h>

#include <string>
#include <vector>

#include "keymaker/maker.h"
#include "quorvale_client.h"
#include "win32/handles.h"
#include "win32/system_helpers.h"

namespace qv::keymaker::win32 {

namespace {

using qvkit::DynStr;
using qvkit::StringArray;

// The platform's description of an error number, without its line end.
std::string describe(DWORD error) {
    std::string text = qv::win32::system_message(error);
    // An error number that the platform has no text for still gives a message.
    return text.empty() ? "System error" : text;
}

using qv::win32::UniqueFile;
using qv::win32::UniqueSearch;

class Win32Port final : public MakerPort {
public:
    bool file_exists(const std::string& name) override {
        // An embedded NUL would cut the name short at c_str(), so names like that, like empty
        // names, count as absent.
        if (name.empty() || name.find('\0') != std::string::npos) return false;
        WIN32_FIND_DATAA data{};
        // FindFirstFileA also takes wildcards, so a pattern counts as existing when any of its
        // matches is a normal file.
        const UniqueSearch search(FindFirstFileA(name.c_str(), &data));
        if (!search) return false;
        // Normal files only, as a directory listing without attributes shows them.
        const DWORD skip = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        do {
            if (!(data.dwFileAttributes & skip)) return true;
        } while (FindNextFileA(search.get(), &data));
        return false;
    }

    FileText read_file(const std::string& name) override {
        FileText f;
        // Sharing read and write lets the file be read while another process has it open for
        // writing.
        const UniqueFile file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        LARGE_INTEGER size{};
        // failure reads GetLastError at once, so no other call may run between the failing call
        // and it.
        if (!file || !GetFileSizeEx(file.get(), &size)) return failure(f);
        // Sizes above 2^31 - 1 are refused; no call failed here, so the error number and its
        // description are set directly.
        if (size.QuadPart > 0x7FFFFFFF) {
            f.error_text = describe(ERROR_FILE_TOO_LARGE);
            f.error_number = ERROR_FILE_TOO_LARGE;
            return f;
        }
        f.bytes.resize(size_t(size.QuadPart));
        size_t done = 0;
        while (done < f.bytes.size()) {
            DWORD got = 0;
            // A read may return fewer bytes than it was asked for, so reading repeats until the
            // buffer is full or a read returns nothing.
            if (!ReadFile(file.get(), f.bytes.data() + done, DWORD(f.bytes.size() - done), &got, nullptr)) return failure(f);
            if (got == 0) break;  // the file shrank meanwhile
            done += got;
        }
        // A file that shrank while it was read yields only the bytes actually read, not trailing
        // zeros.
        f.bytes.resize(done);
        f.ok = true;
        return f;
    }

    bool write_file(const std::string& name, const std::string& bytes) override {
        const UniqueFile file(
            CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return false;
        DWORD written = 0;
        // Success needs every byte to be written, not only a successful call.
        return bytes.empty() || (WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                                 written == bytes.size());
    }

    void message_box(const std::string& text, const std::string& caption) override {
        DynStr t(text), c(caption);
        SEEMESSAGEBOX(t.ref(), c.ref());
    }

    void show_lines(const std::vector<std::string>& lines) override {
        StringArray array = StringArray::from_lines(lines);
        int32_t count = int32_t(lines.size());
        PUTWINMSG(array.desc(), &count);
    }

    void report(const std::string& label, const std::vector<std::string>& values) override {
        DynStr options, lab(label);
        qvkit::Variant v[6];
        // At most six values are passed on; extra values are dropped, and missing ones stay
        // default Variants.
        for (size_t i = 0; i < 6 && i < values.size(); ++i) v[i] = qvkit::Variant::ansi(values[i]);
        DEBUGV(options.ref(), lab.ref(), v[0].release(), v[1].release(), v[2].release(), v[3].release(),
               v[4].release(), v[5].release());
    }

    void show_key_table(KeyTable& table) override {
        const int32_t rows = int32_t(table.rows.size());
        // The data array runs 1..rows by 1..6 and the heads and helps run 0..5, so the loops shift
        // each index by one into the zero-based table.
        StringArray data({{1, rows}, {1, 6}});
        for (int32_t r = 1; r <= rows; ++r)
            for (int32_t c = 1; c <= 6; ++c) data.set({r, c}, table.rows[size_t(r - 1)][size_t(c - 1)]);
        StringArray heads({{0, 5}}), helps({{0, 5}});
        for (int32_t c = 0; c < 6; ++c) {
            heads.set({c}, kKeyTableHeads[size_t(c)]);
            helps.set({c}, kKeyTableHelps[size_t(c)]);
        }
        DynStr caption(kKeyTableCaption), sort(kKeyTableSort), change(kKeyTableChange);
        DEBUGVIRTLISTCTRL(caption.ref(), data.desc(), heads.desc(), helps.desc(), sort.ref(), change.ref());
        // After the list control returns, every cell is copied back, so whatever the call left in
        // the array replaces the table's rows.
        for (int32_t r = 1; r <= rows; ++r)
            for (int32_t c = 1; c <= 6; ++c) table.rows[size_t(r - 1)][size_t(c - 1)] = data.get({r, c});
    }

private:
    static FileText& failure(FileText& f) {
        const DWORD error = GetLastError();
        f.error_text = describe(error);
        f.error_number = int32_t(error);
        return f;
    }
};

}  // namespace

std::unique_ptr<MakerPort> win32_maker_port() { return std::make_unique<Win32Port>(); }

pb_str makekeyt(pb_str* file_name, pb_str* type_name, Variant variant) noexcept {
    try {
        // A null pointer reads as an empty string.
        const std::string file = file_name ? qvkit::read_str(*file_name) : std::string();
        const std::string before = type_name ? qvkit::read_str(*type_name) : std::string();
        std::string name = before;
        Win32Port port;
        // make_key_t may change `name`, and the comparison below detects that change.
        const std::string key = make_key_t(port, file, name, variant);
        if (type_name && name != before) {
            // The new string is allocated before the old one is freed, and an empty name becomes
            // the null handle.
            pb_str fresh = name.empty() ? nullptr : qvkit::alloc_str(name);
            qvkit::free_str(*type_name);
            *type_name = fresh;
        }
        return key.empty() ? nullptr : qvkit::alloc_str(key);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace qv::keymaker::win32
