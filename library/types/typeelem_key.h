// TypeElem keys: the text that describes a structured variable member by member, and its parser.
//
// A cleaned key (blanks already removed) is a list of fields separated by ",". Each field is
// zero or more openers ("[" and a sub-type name), one element (markers "*" binary and "-"
// hidden, an element code, optionally ">" and an element name) and zero or more closers "]".
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/client_kinds.h"

namespace qv {

// The name a member without a name of its own is shown under: the kind's TypeElem name, or
// "FIXED STRING/ASCIIZ" for a fixed string.
std::string_view elem_type_name(std::optional<ClientKind> kind);

// Names are kept to this many characters.
inline constexpr size_t kKeyNameKept = 40;
// Deepest bracket nesting a key may have.
inline constexpr int kMaxKeyDepth = 15;

struct KeyField {
    // The numeric kind of the element (its TypeElem code and width in the kind table); none for
    // a fixed string ("$" and a byte count).
    std::optional<ClientKind> kind;
    int64_t size = 0;     // bytes; a fixed string's count may exceed any declared size
    std::string name;     // first kKeyNameKept characters, possibly empty
    bool binary = false;
    bool hidden = false;
};

struct KeySubType {
    std::string name;     // first kKeyNameKept characters, possibly empty
    int32_t first = 0;    // 1-based field numbers
    int32_t last = 0;
    int64_t length = 0;   // bytes of fields first..last
    int32_t depth = 0;    // 1 for an outermost pair
};

struct ParsedKey {
    std::vector<KeyField> fields;       // field j is fields[j - 1]
    std::vector<KeySubType> subtypes;   // sub-type j is subtypes[j - 1]; as many as the key has
    int64_t sum = 0;                    // sum of all element sizes
};

// Either the parsed key or the message of the first check that failed.
struct KeyParse {
    bool ok = false;
    ParsedKey key;        // only when ok
    std::string message;  // only when not ok
};

// Parse a cleaned key against the declared size of the variable. Total: every byte string
// gives a key or a message, in time linear in its length.
KeyParse parse_typeelem_key(std::string_view key, int32_t declared_size);

}  // namespace qv
