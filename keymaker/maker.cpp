// MAKEKEYT as a whole: read, generate, let the user choose and edit, write the key file.
#include "keymaker/maker.h"

#include <algorithm>

#include "keymaker/generator.h"
#include "keymaker/key_file.h"
#include "keymaker/reader.h"
#include "keymaker/text.h"

namespace qv::keymaker {

const char* const kMakerCaption = "MakeKeyT";

namespace {

// Both failures, open and re-read, share this text. The caller adds the platform's error number.
std::string open_failure(const std::string& file_name, const FileText& f) {
    return "Error on open file:\r\n" + file_name + "\r\nType Error:\r\n" + f.error_text;
}

// An error in the file: its lines up to the one in error in the Window Message, then the
// error as a value list.
void report_file_error(MakerPort& port, const std::string& file_name, size_t line_count, const ReadError& error) {
    // The file is read again for the lines to show. If that read fails, only a message box is
    // shown, not the lines.
    const FileText again = port.read_file(file_name);
    if (!again.ok) {
        port.message_box(open_failure(file_name, again) + "\r\nnumber error:" + str_form(again.error_number),
                         kMakerCaption);
        return;
    }
    const std::vector<std::string> lines = split_lines(again.bytes);
    std::vector<std::string> shown(line_count);
    // A negative error line shows nothing. The count is also capped by both the line count given
    // and the lines now read. The entries after the error line stay empty strings, so the window
    // still receives line_count lines.
    const size_t upto = std::min({size_t(std::max(error.line, 0)), line_count, lines.size()});
    for (size_t i = 0; i < upto; ++i) shown[i] = lines[i] + "\r\n";
    port.show_lines(shown);
    port.report("MakeKeyT_err_in_file",
                {"Error in the file:     ", file_name + "\r\n", "Error type:\r\n", error.message});
}

// gen.keys has one key per TYPE in the same order as decl.types, so index i pairs each name with
// its key. A line of 75 "=" follows every block.
std::string all_keys_text(const Declarations& decl, const Generated& gen) {
    std::string out;
    for (size_t i = 0; i < decl.types.size(); ++i) {
        out += key_file_lines(decl.types[i].name, gen.keys[i]);
        out += std::string(75, '=') + "\r\n";
    }
    return out;
}

}  // namespace

std::string make_key_t(MakerPort& port, const std::string& file_name, std::string& type_name, Variant variant) {
    if (!port.file_exists(file_name)) {
        port.message_box("Not exist file:\r\n" + file_name, kMakerCaption);
        return {};
    }
    const FileText file = port.read_file(file_name);
    if (!file.ok) {
        // The number goes with the description, as the platform gives both.
        FileText described = file;
        described.error_text += " (error" + str_form(file.error_number) + ")";
        port.message_box(open_failure(file_name, described), kMakerCaption);
        return {};
    }
    const std::vector<std::string> lines = split_lines(file.bytes);
    const ReadResult read = read_declarations(lines);
    if (read.error) {
        report_file_error(port, file_name, lines.size(), *read.error);
        return {};
    }
    const Generated gen = generate_keys(read.decl, lines);
    if (gen.error) {
        report_file_error(port, file_name, lines.size(), *gen.error);
        return {};
    }

    // The caller's name is replaced before the lookup, so it is normalised even when the TYPE is
    // then not found.
    const std::string wanted = upper(remove_blanks(type_name));
    type_name = wanted;
    // With an empty name every key goes to the key file. The result of the write is not checked,
    // and the call returns "".
    if (wanted.empty()) {
        port.write_file(key_file_name(file_name), all_keys_text(read.decl, gen));
        return {};
    }
    const auto& types = read.decl.types;
    // Names are matched in upper case. The first TYPE in file order wins.
    const auto found = std::find_if(types.begin(), types.end(), [&](const TypeRecord& t) { return upper(t.name) == wanted; });
    if (found == types.end()) {
        port.report("MakeKeyT_err_no_type", {"Error: do not exist Type: ", wanted, " in file ", file_name});
        return {};
    }
    const size_t index = size_t(found - types.begin());
    const std::string& generated = gen.keys[index];

    KeyTable table = build_key_table(generated, variant);
    port.show_key_table(table);
    std::string key = variant == Variant::kTestProgram ? rebuild_key_test_variant(table, generated)
                                                       : rebuild_key(table, generated);
    // A key file that cannot be written is no reason to withhold the key.
    port.write_file(key_file_name(file_name), key_file_lines(found->name, key));
    // The key file lines already write "<" as blanks. Replacing them here gives the returned key
    // the same form for both variants.
    std::replace(key.begin(), key.end(), '<', ' ');
    return key;
}

}  // namespace qv::keymaker
