// The key file: source lines of the client language that assign a key to a string variable,
// the key cut into pieces at commas so that no line grows too long.
#pragma once
#include <string>
#include <vector>

namespace qv::keymaker {

// The pieces of a key: while the rest is at least 100 characters long (65 after the first
// piece), a piece ends with the first "," at or after its 65th character.
std::vector<std::string> key_pieces(const std::string& key);

// The lines assigning the key to the variable name + "$", each ending in CR LF; any "<" of
// the key is written as a blank.
std::string key_file_lines(const std::string& name, const std::string& key);

// The name of the key file of a declaration file.
inline std::string key_file_name(const std::string& declaration_file) { return declaration_file + ".MKT"; }

}  // namespace qv::keymaker
