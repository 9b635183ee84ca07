// The twelve insertion exports (DEBUGIB ... DEBUGIX): a variable traced before and after the
// Insert window, in which the user may type a new value that goes back into the variable.
// One routine serves all twelve; they differ only in their kind and its texts.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/client_kinds.h"

namespace qv {

class Library;

// The lines of an insertion export beyond the kind's own facts (the kind table) and its
// export's row (titles, error label, status: the export table).
struct InsertTexts {
    const char* pre;
    const char* post;
};

const InsertTexts& insert_texts(ClientKind kind);

// The value text of a numeric variable, from its bytes (exactly the kind's width).
std::string insert_value_text(ClientKind kind, std::span<const uint8_t> bytes);
// Stores the number of the text into a numeric variable's bytes as the kind says: integers
// wrap to the width, a number beyond SINGLE or DOUBLE stores the largest finite value with its
// sign, text without a number stores 0.
void insert_store(ClientKind kind, std::string_view text, std::span<uint8_t> bytes);

// A numeric insertion export (every kind but kS) on the variable's bytes. A span of another
// size than the kind's width (the client passed no variable) is refused: 0, nothing traced or
// written. Returns minus the call count when an edited value was written back, the call count
// when the value was shown and left unchanged, 0 when the Insert window did not open or the
// label was empty.
int32_t debug_insert(Library& lib, ClientKind kind, std::string& options, const std::string& label,
                     std::span<uint8_t> variable);
// DEBUGIS on the string variable's text, which receives the edited text; results as above.
int32_t debug_insert_string(Library& lib, std::string& options, const std::string& label, std::string& variable);

}  // namespace qv
