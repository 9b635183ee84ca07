// The key table: a generated key as rows of a six-column table that the user edits in the
// virtual list window (hidden and binary markers), and the key rebuilt from the edited table.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace qv::keymaker {

// The two key makers: the standard one, and the test program's, which indents names with "+"
// and keeps the generated key, only resetting its markers from the table.
enum class Variant { kStandard, kTestProgram };

// Columns 1 to 6 of a row are cells [0] to [5].
using KeyRow = std::array<std::string, 6>;

struct KeyTable {
    std::vector<KeyRow> rows;  // rows 1..n are rows[0..n-1]
};

// How the table is shown.
extern const char* const kKeyTableCaption;                  // "Make Key T"
extern const std::array<std::string, 6> kKeyTableHeads;     // ColnHead, indexes 0 to 5
extern const std::array<std::string, 6> kKeyTableHelps;     // ColnHelp, indexes 0 to 5
extern const char* const kKeyTableSort;                     // ":,"
extern const char* const kKeyTableChange;                   // ",m,m,,,"

// The fields of a key (split at ",").
std::vector<std::string> key_items(const std::string& key);

// The table of a generated key: as many rows as the key has "[" and fields together.
KeyTable build_key_table(const std::string& generated, Variant variant);

// The key from the (edited) table: Start rows give "[" and their name, element rows their
// markers, code, name and the "]" of their field in the generated key. No "<" is left.
std::string rebuild_key(const KeyTable& table, const std::string& generated);

// The test program's key: the generated key's fields with their markers reset from the
// table's element rows, "<" written as a blank.
std::string rebuild_key_test_variant(const KeyTable& table, const std::string& generated);

}  // namespace qv::keymaker
