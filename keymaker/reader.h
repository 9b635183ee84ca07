// The type-declaration reader: the lines of a file of TYPE blocks become a table of types and
// a table of members, or one error (its message and the line it arose on).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/core/client_kinds.h"

namespace qv::keymaker {

// Type codes of the members.
enum TypeCode : int32_t {
    kByte = 1, kInteger, kWord, kDword, kPointer, kLong, kQuad, kSingle, kDouble, kExt, kCur, kCux,
    kString, kUdt,
};

// The client kind a member of this type code holds (its width and TypeElem code are the kind
// table's); a pointer is held as a DWORD; fixed strings and TYPEs are no kind.
std::optional<ClientKind> member_kind(int32_t code);

// Shapes of the members.
enum Shape : int32_t { kSingleElement = 1, kOneDim = -1, kTwoDim = -2 };

struct TypeRecord {
    std::string name;          // as written in the file
    int32_t first_member = 0;  // index into the member table
    int32_t member_count = 0;
    int32_t alignment = 1;     // 1, 2, 4 or 8
    bool fill = false;
    int32_t line = 0;          // line number of the TYPE row (from 1)
};

struct MemberRecord {
    std::string name;          // as written in the file
    int32_t code = 0;          // TypeCode
    int64_t element_size = 0;  // not used for kUdt
    int32_t shape = kSingleElement;
    int32_t ref_type = -1;     // index into the type table for kUdt
    int32_t lower1 = 0, upper1 = 0, lower2 = 0, upper2 = 0;
};

struct Declarations {
    std::vector<TypeRecord> types;
    std::vector<MemberRecord> members;
};

struct ReadError {
    std::string message;  // the error text, CR LF and the raw line ("No members" alone)
    int32_t line = 0;     // lines 1..line belong to the report (every line for errors at the end)
};

struct ReadResult {
    Declarations decl;
    std::optional<ReadError> error;
};

// The lines of a file's text: ended by CR LF (or LF alone); a last line without an end counts,
// an end at the very end of the text opens no further line.
std::vector<std::string> split_lines(std::string_view text);

// A raw line prepared for classification: tabs, comment, trimming and normalisation.
struct WorkingLine {
    enum Kind { kSkip, kText, kUnion, kConstant } kind = kSkip;
    std::string text;  // the normalised line for kText
};
WorkingLine working_line(std::string_view raw);
// The words of a working line (split at single blanks).
std::vector<std::string> words_of(std::string_view working);

// Type code and element size of a type word (any case); kUdt and 0 for other words.
std::pair<int32_t, int64_t> type_word(std::string_view word);

ReadResult read_declarations(const std::vector<std::string>& lines);

}  // namespace qv::keymaker
