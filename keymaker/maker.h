// MAKEKEYT: read the declaration file, generate every key, let the user mark the requested
// TYPE's members in the key table, write the key file and return the key. Everything the
// maker shows or asks goes through MakerPort, which the programs implement with the library's
// exports and tests with a scripted double.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "keymaker/key_table.h"

namespace qv::keymaker {

// A file read in one piece, or the platform's account of why it could not be.
struct FileText {
    bool ok = false;
    std::string bytes;
    std::string error_text;    // the platform's description of the failure
    int32_t error_number = 0;  // the platform's number of the failure
};

class MakerPort {
public:
    virtual ~MakerPort() = default;
    // Is there a normal file (not a directory) of that name?
    virtual bool file_exists(const std::string& name) = 0;
    virtual FileText read_file(const std::string& name) = 0;
    // Creates the file anew with these bytes; false when it could not.
    virtual bool write_file(const std::string& name, const std::string& bytes) = 0;
    // A plain OK message box.
    virtual void message_box(const std::string& text, const std::string& caption) = 0;
    // Lines (each with its CR LF, or empty) for the Window Message: PUTWINMSG with this count.
    virtual void show_lines(const std::vector<std::string>& lines) = 0;
    // A value list with an empty options text: DEBUGV with the label and these strings.
    virtual void report(const std::string& label, const std::vector<std::string>& values) = 0;
    // The key table in the virtual list window (caption, heads, helps and specifications from
    // key_table.h); returns when the user has closed it, with the user's changes in place.
    virtual void show_key_table(KeyTable& table) = 0;
};

extern const char* const kMakerCaption;  // "MakeKeyT"

// The whole call. `type_name` is the caller's variable: after a successful read it holds the
// name without blanks in upper case. Returns the key ("<" as blanks), or "" after any error
// and for an empty type name (every key then goes to the key file).
std::string make_key_t(MakerPort& port, const std::string& file_name, std::string& type_name,
                       Variant variant = Variant::kStandard);

}  // namespace qv::keymaker
