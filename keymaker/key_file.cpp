// Writing the key file: one assignment line per key, split where the client language wants it.
#include "keymaker/key_file.h"

#include <algorithm>

namespace qv::keymaker {

std::vector<std::string> key_pieces(const std::string& key) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // The first piece needs at least 100 characters left, later pieces 65. The comma search starts
    // at offset 64 of the piece, so every cut piece holds at least 65 characters and ends with its
    // comma. When no comma follows, the whole rest becomes the last piece.
    while (key.size() - start >= (pieces.empty() ? 100u : 65u)) {
        const size_t comma = key.find(',', start + 64);
        if (comma == std::string::npos) break;
        pieces.push_back(key.substr(start, comma + 1 - start));
        start = comma + 1;
    }
    if (start < key.size()) pieces.push_back(key.substr(start));
    return pieces;
}

std::string key_file_lines(const std::string& name, const std::string& key) {
    std::string text = key;
    std::replace(text.begin(), text.end(), '<', ' ');
    std::string out;
    bool first = true;
    for (const std::string& piece : key_pieces(text)) {
        out += name + "$ = ";
        // Each line after the first adds its piece to the variable's current value, so together
        // the lines assign the whole key.
        if (!first) out += name + "$ + ";
        out += "\"" + piece + "\"\r\n";
        first = false;
    }
    return out;
}

}  // namespace qv::keymaker
