// The twelve insertion exports (DEBUGIB ... DEBUGIX): a variable traced before and after the
// Insert window, in which the user may type a new value that goes back into the variable.
// One routine serves all twelve; they differ only in the row of the kind table.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qv {

class Library;

// The exports by their last letter: DEBUGIB is kB.
enum class InsertKind : uint8_t { kB, kC, kD, kE, kI, kL, kN, kQ, kS, kU, kW, kX };

// How an edited text goes back into the variable.
enum class InsertStore : uint8_t {
    kInteger,   // rounded to an integer (ties to even), then the low bytes of the width
    kScaled,    // times the scale, rounded to a 64-bit integer (the two currencies)
    kSingle,    // rounded to single precision
    kDouble,    // rounded to double precision
    kExtended,  // the x87 80-bit form
    kString,    // the text itself
};

struct InsertKindInfo {
    InsertKind kind;
    char letter;
    uint8_t width;    // bytes of the variable; 0 for the dynamic string
    bool is_signed;   // integer kinds
    uint8_t digits;   // significant digits of the value text
    InsertStore store;
    int32_t scale;    // 10000 CURRENCY, 100 CURRENCYX, else 1
    const char* title;
    const char* pre;
    const char* post;
    int32_t status;   // normal code; an argument error stores it plus 30
    const char* error_label;
    const char* error_title;
};

const InsertKindInfo& insert_kind(InsertKind kind);

// The value text of a numeric variable, from its bytes (exactly the kind's width).
std::string insert_value_text(InsertKind kind, std::span<const uint8_t> bytes);
// Stores the number of the text into a numeric variable's bytes as the kind says: integers
// wrap to the width, a number beyond SINGLE or DOUBLE stores the largest finite value with its
// sign, text without a number stores 0.
void insert_store(InsertKind kind, std::string_view text, std::span<uint8_t> bytes);

// A numeric insertion export (every kind but kS) on the variable's bytes. A span of another
// size than the kind's width (the client passed no variable) is refused: 0, nothing traced or
// written. Returns minus the call count when an edited value was written back, the call count
// when the value was shown and left unchanged, 0 when the Insert window did not open or the
// label was empty.
int32_t debug_insert(Library& lib, InsertKind kind, std::string& options, const std::string& label,
                     std::span<uint8_t> variable);
// DEBUGIS on the string variable's text, which receives the edited text; results as above.
int32_t debug_insert_string(Library& lib, std::string& options, const std::string& label, std::string& variable);

}  // namespace qv
