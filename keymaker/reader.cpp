// Reading TYPE declarations: lines of a declaration file into types and their members.
#include "keymaker/reader.h"

#include <unordered_map>
#include <utility>

#include "keymaker/text.h"

namespace qv::keymaker {

namespace {

// Messages passed to fail(), which normally adds CR LF and the raw line in error.
const char* const kMsgUnion = "UNION not permit; only Type: ";
const char* const kMsgConstant = "Constant not permit: ";
const char* const kMsgSequence = "Sequence error:  TYPE/END TYPE";
const char* const kMsgDouble = "Double definition Type: ";
const char* const kMsgTypeRowWords = "Error in TYPE row";
const char* const kMsgTypeRowAlign = "Error in Type row";
const char* const kMsgRefSingle = "Reference to Type XXX not definite: ";
const char* const kMsgRefArray = "Reference to Type XXX not definite:";
const char* const kMsgPointer = "Indefinite error in member with:";
const char* const kMsgMember = "Indefinite error in row member with:";
const char* const kMsgIrregular = "Irregular row :  ";
const char* const kMsgNoMembers = "No members";
// Rows the client language would reject and that would otherwise give a key with members at
// the wrong offsets, a key the dump cannot parse, or keys without end.
const char* const kMsgEmptyType = "No members in Type: ";
const char* const kMsgBadName = "Not acceptable character in name: ";
const char* const kMsgBoundsOrder = "Upper bound below lower bound: ";
const char* const kMsgDimensions = "Too many dimensions: ";
const char* const kMsgStringLength = "Length of string not definite: ";
const char* const kMsgLengthNotAllowed = "Length not allowed for type: ";

// Only blanks are trimmed. Tabs are turned into blanks earlier, by working_line.
std::string trim_blanks(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return std::string(s.substr(a, b - a));
}

// Blank runs become one blank.
std::string collapse_blanks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

// Equal in upper case; `upper_word` is already upper case.
bool is_word(std::string_view s, std::string_view upper_word) {
    if (s.size() != upper_word.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i] >= 'a' && s[i] <= 'z' ? char(s[i] - 32) : s[i];
        if (c != upper_word[i]) return false;
    }
    return true;
}
bool starts_with_word(std::string_view s, std::string_view upper_word) {
    return s.size() >= upper_word.size() && is_word(s.substr(0, upper_word.size()), upper_word);
}

// Names end up in the key, where these characters split fields, open or close sub-types, end
// a sub-type name, mark an element or end the key file's quoted text.
bool acceptable_name(std::string_view name) {
    // Control characters are refused. Bytes of 128 and above pass, because c is unsigned.
    for (unsigned char c : name)
        if (c < 32 || std::string_view(",[]<>\"?%&!#@$*-").find(char(c)) != std::string_view::npos) return false;
    return true;
}

}  // namespace

// Lines end at LF, and a CR just before the LF is dropped. A final LF adds no empty line, and
// empty text gives no lines.
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.emplace_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

// Order matters. Comments are cut first, then UNION and constants are recognised, then the text is
// reshaped so that each later rule sees single blanks.
WorkingLine working_line(std::string_view raw) {
    std::string line(raw);
    for (char& c : line)
        if (c == '\t') c = ' ';
    size_t lead = line.find_first_not_of(' ');
    line.erase(0, lead == std::string::npos ? line.size() : lead);

    if (!line.empty() && line[0] == '\'') return {};
    // An apostrophe anywhere ends the useful text, so a trailing comment is removed.
    const size_t quote = line.find('\'');
    if (quote != std::string::npos) line.erase(quote);
    line = trim_blanks(line);
    if (line.empty()) return {};

    // Both words are matched as prefixes, so a longer word starting with UNION is refused too.
    if (starts_with_word(line, "UNION") || starts_with_word(line, "END UNION")) return {WorkingLine::kUnion, {}};
    if (line[0] == '%') return {WorkingLine::kConstant, {}};

    auto replace = [&line](std::string_view from, std::string_view to) {
        if (line.find(from) != std::string::npos) line = replace_all(line, from, to);
    };
    // Colons become blanks, and " TO " becomes ":" afterwards. Trace "a(1 TO 5) AS LONG": padding
    // gives "a ( 1 : 5) AS LONG", and the joins make it "a (1:5) AS LONG". That is four words,
    // with the bounds separate from the name.
    for (char& c : line)
        if (c == ':') c = ' ';
    replace("(", " ( ");
    replace("(", " ( ");
    replace(",", " , ");
    for (const char* to : {" TO ", " to ", " To ", " tO "}) replace(to, " : ");
    replace("*", " * ");
    line = collapse_blanks(line);
    replace("( ", "(");
    replace(" )", ")");
    replace(" , ", ",");
    replace(" : ", ":");
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return {WorkingLine::kText, std::move(line)};
}

// Blanks are single after working_line, so no word is empty. Empty text still gives one empty
// word.
std::vector<std::string> words_of(std::string_view working) {
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        const size_t blank = working.find(' ', start);
        words.emplace_back(working.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return words;
}

// A pointer shares DWORD's kind and width. String and user types have no kind, so their width is
// set elsewhere.
std::optional<ClientKind> member_kind(int32_t code) {
    switch (code) {
        case kByte: return ClientKind::kB;
        case kInteger: return ClientKind::kI;
        case kWord: return ClientKind::kW;
        case kDword:
        case kPointer: return ClientKind::kD;
        case kLong: return ClientKind::kL;
        case kQuad: return ClientKind::kQ;
        case kSingle: return ClientKind::kN;
        case kDouble: return ClientKind::kU;
        case kExt: return ClientKind::kE;
        case kCur: return ClientKind::kC;
        case kCux: return ClientKind::kX;
        default: return std::nullopt;
    }
}

// An unknown word counts as a user TYPE of size 0, resolved later by defined_type. A string also
// has size 0 here; its length comes from the member row.
std::pair<int32_t, int64_t> type_word(std::string_view word) {
    static const std::unordered_map<std::string, int32_t> kWords = {
        {"BYTE", kByte},     {"INTEGER", kInteger}, {"WORD", kWord},         {"DWORD", kDword},  {"POINTER", kPointer},
        {"PTR", kPointer},   {"LONG", kLong},       {"QUAD", kQuad},         {"SINGLE", kSingle}, {"DOUBLE", kDouble},
        {"EXT", kExt},       {"CUR", kCur},         {"CURRENCY", kCur},      {"CUX", kCux},      {"CURRENCYX", kCux},
        {"STRING", kString}, {"ASCIIZ", kString},   {"ASCIZ", kString},
    };
    const auto it = kWords.find(upper(word));
    if (it == kWords.end()) return {kUdt, 0};
    const std::optional<ClientKind> kind = member_kind(it->second);
    return {it->second, kind ? client_kind(*kind).width : 0};
}

namespace {

class Reader {
public:
    explicit Reader(const std::vector<std::string>& lines) : lines_(lines) {}

    // Reading stops at the first error. After the last line, an open TYPE or a file without
    // members is reported at the line count.
    ReadResult run() {
        // At most one member per line: the tables never move while they grow.
        result_.decl.members.reserve(lines_.size());
        for (size_t i = 0; i < lines_.size(); ++i) {
            line_no_ = int32_t(i + 1);
            raw_ = &lines_[i];
            if (!row()) return std::move(result_);
        }
        if (open_ >= 0) {
            fail_at_end(std::string(kMsgSequence) + "\r\n" + lines_.back());
        } else if (result_.decl.members.empty()) {
            fail_at_end(kMsgNoMembers);
        }
        return std::move(result_);
    }

private:
    // False after an error.
    bool row() {
        const WorkingLine wl = working_line(*raw_);
        switch (wl.kind) {
            case WorkingLine::kSkip: return true;
            case WorkingLine::kUnion: return fail(kMsgUnion);
            case WorkingLine::kConstant: return fail(kMsgConstant);
            case WorkingLine::kText: break;
        }
        const std::vector<std::string> w = words_of(wl.text);
        // Text longer than "TYPE " guarantees a second word, so w[1] exists. A bare "TYPE" is
        // handled as a member row or an irregular row.
        if (is_word(w[0], "TYPE") && wl.text.size() > 5) return type_row(w);
        if (w.size() == 2 && is_word(w[0], "END") && is_word(w[1], "TYPE")) return end_type_row();
        if (open_ >= 0) return member_row(w);
        return fail(kMsgIrregular);
    }

    // The duplicate check uses the upper-case name, so "Foo" and "FOO" clash. The record is added
    // only after every check passes. A fourth word of any text sets fill.
    bool type_row(const std::vector<std::string>& w) {
        if (open_ >= 0) return fail(kMsgSequence);
        Declarations& d = result_.decl;
        open_ = int32_t(d.types.size());
        const std::string key = upper(w[1]);
        if (by_name_.count(key)) return fail(kMsgDouble);
        TypeRecord t;
        t.name = w[1];
        t.first_member = int32_t(d.members.size());
        t.line = line_no_;
        if (w.size() >= 5) return fail(kMsgTypeRowWords);
        if (w.size() >= 3) {
            const std::string a = upper(w[2]);
            if (a == "BYTE") t.alignment = 1;
            else if (a == "WORD") t.alignment = 2;
            else if (a == "DWORD") t.alignment = 4;
            else if (a == "QWORD") t.alignment = 8;
            else return fail(kMsgTypeRowAlign);
            t.fill = w.size() == 4;
        }
        if (!acceptable_name(t.name)) return fail(kMsgBadName);
        by_name_.emplace(key, open_);
        d.types.push_back(std::move(t));
        type_raw_ = *raw_;
        return true;
    }

    bool end_type_row() {
        if (open_ < 0) return fail(kMsgSequence);
        TypeRecord& t = result_.decl.types[size_t(open_)];
        t.member_count = int32_t(result_.decl.members.size()) - t.first_member;
        open_ = -1;
        // The message shows the TYPE row, not the END TYPE row, because with_raw is false.
        if (t.member_count == 0) return fail(std::string(kMsgEmptyType) + "\r\n" + type_raw_, false);
        return true;
    }

    // The TYPE of that name, declared and closed before this row; -1 when there is none.
    int32_t defined_type(const std::string& word) const {
        const auto it = by_name_.find(upper(word));
        // The TYPE still being read is excluded, so a TYPE cannot contain itself. Names declared
        // further down are not yet in the map.
        return it == by_name_.end() || it->second == open_ ? -1 : it->second;
    }

    static bool is_pointer_word(const std::string& word) { return is_word(word, "POINTER") || is_word(word, "PTR"); }

    // Accepted shapes are "x AS T", "x AS T PTR", "x AS STRING * n", "x (b) AS T", "x (b) AS T
    // PTR" and "x (b) AS STRING * n". n counts the words, and as(k) tells where AS stands. Any
    // other shape is an irregular member.
    bool member_row(const std::vector<std::string>& w) {
        MemberRecord m;
        m.name = w[0];
        const size_t n = w.size();
        auto as = [&](size_t k) { return n > k && is_word(w[k], "AS"); };
        const std::string* bounds = nullptr;
        const std::string* length = nullptr;  // the number of a fixed string
        const std::string* star = nullptr;    // the word that must be "*" before it

        if (n == 3 && as(1)) {
            if (!element_type(m, w[2], kMsgRefSingle)) return false;
        } else if (n == 4 && as(1)) {
            // The word before PTR is not examined. The member becomes a pointer of the pointer's
            // width.
            if (!is_pointer_word(w[3])) return fail(kMsgPointer);
            m.code = kPointer;
            m.element_size = client_kind(*member_kind(kPointer)).width;
        } else if (n == 5 && as(1)) {
            m.code = type_word(w[2]).first;
            // "x AS LONG * 4": a type that exists but takes no length. A word that names no
            // TYPE stays a reference that is not definite.
            if (m.code != kString) return fail(m.code != kUdt || defined_type(w[2]) >= 0 ? kMsgLengthNotAllowed : kMsgRefSingle);
            star = &w[3];
            length = &w[4];
        } else if (n == 4 && as(2)) {
            if (!element_type(m, w[3], kMsgRefArray)) return false;
            bounds = &w[1];
        } else if (n == 5 && as(2)) {
            if (!is_pointer_word(w[4])) return fail(kMsgRefArray);
            m.code = kPointer;
            m.element_size = client_kind(*member_kind(kPointer)).width;
            bounds = &w[1];
        } else if (n == 6 && as(2)) {
            m.code = type_word(w[3]).first;
            if (m.code != kString) return fail(kMsgRefArray);
            star = &w[4];
            length = &w[5];
            bounds = &w[1];
        } else {
            return fail(kMsgMember);
        }

        // The word before the length must be exactly "*". The name and bounds are checked only
        // after the shape is known.
        if (m.name.empty() || (star && *star != "*")) return fail(kMsgMember);
        if (!acceptable_name(m.name)) return fail(kMsgBadName);
        if (bounds && !read_bounds(m, *bounds)) return false;
        // The string length comes from the leading digits of the last word. Anything giving less
        // than 1 is refused on the next line.
        if (length) m.element_size = leading_whole(*length);
        if (m.code == kString && m.element_size < 1) return fail(kMsgStringLength);
        result_.decl.members.push_back(std::move(m));
        return true;
    }

    // The type of "name AS type" and "name (bounds) AS type".
    bool element_type(MemberRecord& m, const std::string& word, const char* missing) {
        const auto [code, size] = type_word(word);
        m.code = code;
        m.element_size = size;
        if (code == kUdt) {
            m.ref_type = defined_type(word);
            if (m.ref_type < 0) return fail(missing);
        }
        return true;
    }

    // The word must still be wrapped in "(" and ")". "(1:5)" gives 1 to 5, "(3)" gives the single
    // element 3 to 3, and "(0:2,1:4)" gives two dimensions. A second comma is refused.
    bool read_bounds(MemberRecord& m, const std::string& word) {
        if (word.size() < 2 || word.front() != '(' || word.back() != ')') return fail(kMsgMember);
        const std::string_view inner = std::string_view(word).substr(1, word.size() - 2);
        const size_t comma = inner.find(',');
        // One dimension per part: a part without ":" is the single element of that number.
        auto dim = [](std::string_view part, int32_t& lower, int32_t& upper) {
            lower = leading_whole(part);
            const size_t colon = part.find(':');
            upper = colon == std::string_view::npos ? lower : leading_whole(part.substr(colon + 1));
        };
        if (comma == std::string_view::npos) {
            m.shape = kOneDim;
            dim(inner, m.lower1, m.upper1);
        } else {
            if (inner.find(',', comma + 1) != std::string_view::npos) return fail(kMsgDimensions);
            m.shape = kTwoDim;
            dim(inner.substr(0, comma), m.lower1, m.upper1);
            dim(inner.substr(comma + 1), m.lower2, m.upper2);
            if (m.upper2 < m.lower2) return fail(kMsgBoundsOrder);
        }
        if (m.upper1 < m.lower1) return fail(kMsgBoundsOrder);
        return true;
    }

    // Records the error at the current line, by default followed by that line's raw text, and
    // returns false so that row() ends the loop.
    bool fail(const std::string& message, bool with_raw = true) {
        result_.error = ReadError{with_raw ? message + "\r\n" + *raw_ : message, line_no_};
        return false;
    }
    // Errors found after the last row are placed on the last line number.
    void fail_at_end(const std::string& message) {
        result_.error = ReadError{message, int32_t(lines_.size())};
    }

    const std::vector<std::string>& lines_;
    ReadResult result_;
    // by_name_ holds every TYPE read so far, including the open one. open_ is -1 outside a block.
    std::unordered_map<std::string, int32_t> by_name_;  // upper-case name -> type index
    int32_t open_ = -1;                                  // the TYPE block being read
    int32_t line_no_ = 0;
    // raw_ points into lines_, which the caller keeps alive while the Reader runs.
    const std::string* raw_ = nullptr;
    // This keeps the TYPE row for the message of a TYPE without members.
    std::string type_raw_;
};

}  // namespace

ReadResult read_declarations(const std::vector<std::string>& lines) { return Reader(lines).run(); }

}  // namespace qv::keymaker
