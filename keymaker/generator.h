// Key generation: the TypeElem key of every TYPE of a declaration file, in file order, with
// the hidden pad elements that alignment asks for. Every element of a generated key starts
// with "<", which the rebuild drops.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keymaker/reader.h"

namespace qv::keymaker {

struct Generated {
    std::vector<std::string> keys;  // per TYPE, in file order
    std::vector<int64_t> sizes;     // per TYPE, bytes
    std::optional<ReadError> error; // a TYPE whose keys together grow beyond kMaxKeyBytes
};

// All generated keys of one file together stay below this; nested arrays of TYPEs would
// otherwise multiply a key without bound.
constexpr size_t kMaxKeyBytes = size_t(64) << 20;

// Padding after a member of total size a in a TYPE of alignment b.
int64_t padding(int64_t a, int32_t b);
// The pad elements for p bytes (1 to 7; anything else gives ""), each preceded by ",";
// `prefix` goes before "Pad" and the count ("" for a single element, "arr.4" for arrays).
std::string pad_elements(int64_t p, const std::string& prefix);

// `lines` are the file's lines, for the message of a TYPE whose key grows too long.
Generated generate_keys(const Declarations& decl, const std::vector<std::string>& lines);

}  // namespace qv::keymaker
