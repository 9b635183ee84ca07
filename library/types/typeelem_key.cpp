// TypeElem key parser. The checks run in a fixed order and the first failing one gives the
// message. Every pass walks the key once, so a key of any length costs linear time; the
// bracket step in particular is simulated with moving offsets instead of cutting strings.
#include "types/typeelem_key.h"

#include <algorithm>
#include <limits>

#include "core/text_forms.h"

namespace qv {

namespace {

constexpr std::string_view kMsgNull = "TypeElem is NULL";
constexpr std::string_view kMsgCount = "Total Bracket '[' not ugual to Bracket ']'";
constexpr std::string_view kMsgNone = "Not exist Bracket '[' ";
constexpr std::string_view kMsgEnds = "Not exist First Bracket '[' or Last Bracket ']'";
constexpr std::string_view kMsgEmptyPair = "Not acceptable Bracket '[]'";
constexpr std::string_view kMsgCloseOpen = "Not acceptable Bracket ']['";
constexpr std::string_view kMsgCommaClose = "Not acceptable Bracket ',]'";
constexpr std::string_view kMsgOpenComma = "Not acceptable Bracket '[,'";
constexpr std::string_view kMsgCommaComma = "Not acceptable ',,'";
constexpr std::string_view kMsgDepth = "Too many Bracket; max=15";
constexpr std::string_view kMsgSequence = "Not acceptable sequence of Bracket";
constexpr std::string_view kMsgCode = "Not manageable characters in TypeElem =";
constexpr std::string_view kMsgLength = "Inexact length of string in field =";
// Split so that no "??(" sequence reaches the compiler's trigraph warning.
constexpr std::string_view kMsgSum =
    "Sum of ?(1byte),?" "?(2bytes),?" "?" "?(4bytes),%(2bytes),&(4bytes), ecc. more of SIZEOF of DebugT";

// Larger than any declared size can be, so a string this long always fails the sum check,
// while sums of many such fields stay far from overflowing.
constexpr int64_t kFieldSizeCap = int64_t(1) << 32;

KeyParse fail(std::string_view message) {
    KeyParse r;
    r.message = std::string(message);
    return r;
}

KeyParse fail_field(std::string_view message, size_t field) {
    KeyParse r;
    r.message = std::string(message) + str_form(static_cast<long double>(field));
    return r;
}

// Characters that end a sub-type name.
bool ends_subtype_name(char c) {
    switch (c) {
        case '[': case '?': case '%': case '&': case '!': case '#': case '@': case '$': case '*': case '-':
            return true;
        default:
            return false;
    }
}

std::string kept(std::string_view name) { return std::string(name.substr(0, kKeyNameKept)); }

}  // namespace

std::string_view elem_type_name(std::optional<ClientKind> kind) {
    return kind ? client_kind(*kind).typeelem_name : "FIXED STRING/ASCIIZ";
}

KeyParse parse_typeelem_key(std::string_view k, int32_t declared_size) {
    // Checks 1 to 9: the shape of the whole text.
    if (k.empty()) return fail(kMsgNull);
    const size_t opens = size_t(std::count(k.begin(), k.end(), '['));
    const size_t closes = size_t(std::count(k.begin(), k.end(), ']'));
    if (opens != closes) return fail(kMsgCount);
    if (closes == 0) return fail(kMsgNone);
    if (k.front() != '[' || k.back() != ']') return fail(kMsgEnds);
    if (k.find("[]") != std::string_view::npos) return fail(kMsgEmptyPair);
    if (k.find("][") != std::string_view::npos) return fail(kMsgCloseOpen);
    if (k.find(",]") != std::string_view::npos) return fail(kMsgCommaClose);
    if (k.find("[,") != std::string_view::npos) return fail(kMsgOpenComma);
    if (k.find(",,") != std::string_view::npos) return fail(kMsgCommaComma);

    // Checks 10 and 11: the depth scan stops at the first character that fails it.
    {
        int depth = 0;
        for (char c : k) {
            if (c == '[') {
                if (++depth > kMaxKeyDepth) return fail(kMsgDepth);
            } else if (c == ']') {
                if (--depth < 0) return fail(kMsgSequence);
            }
        }
        if (depth != 0) return fail(kMsgSequence);
    }

    // Field split and bracket processing (check 12). An opener removes its name and one more
    // character counted from the start of the field, so a "[" that does not stand at the start
    // opens further sub-types; a name may swallow a closer. Both leave a sub-type open.
    ParsedKey out;
    std::vector<size_t> open_stack;         // indexes into out.subtypes
    std::vector<std::string> elements;      // what each field holds once its brackets are gone
    elements.reserve(size_t(std::count(k.begin(), k.end(), ',')) + 1);
    size_t field_begin = 0;
    while (true) {
        size_t field_end = k.find(',', field_begin);
        if (field_end == std::string_view::npos) field_end = k.size();
        const int32_t field_no = static_cast<int32_t>(elements.size() + 1);

        size_t start = field_begin;
        size_t bracket = field_begin;   // search position of the first "[" at or after start
        size_t name_for = std::string_view::npos;  // the "[" that opened last
        while (true) {
            bracket = std::max(bracket, start);
            while (bracket < field_end && k[bracket] != '[') ++bracket;
            if (bracket >= field_end) break;
            // Every "[" opens at least one sub-type and at most as many closers are left as
            // there are "[", so a "[" that opens a second one already decides check 12;
            // stopping here keeps the table as small as the key.
            if (name_for == bracket) return fail(kMsgSequence);
            size_t name_end = bracket + 1;
            while (name_end < field_end && !ends_subtype_name(k[name_end])) ++name_end;
            name_for = bracket;
            const size_t name_len = name_end - bracket - 1;
            KeySubType st;
            st.name = kept(k.substr(bracket + 1, name_len));
            st.first = field_no;
            open_stack.push_back(out.subtypes.size());
            out.subtypes.push_back(std::move(st));
            start += name_len + 1;
        }

        std::string element;
        element.reserve(field_end - std::min(start, field_end));
        for (size_t i = start; i < field_end; ++i) {
            if (k[i] != ']') {
                element += k[i];
                continue;
            }
            if (open_stack.empty()) return fail(kMsgSequence);  // the depth scan rules this out
            KeySubType& st = out.subtypes[open_stack.back()];
            st.last = field_no;
            st.depth = static_cast<int32_t>(open_stack.size());
            open_stack.pop_back();
        }
        elements.push_back(std::move(element));

        if (field_end == k.size()) break;
        field_begin = field_end + 1;
    }
    if (!open_stack.empty()) return fail(kMsgSequence);

    // Element processing (checks 13 and 14), field by field.
    out.fields.reserve(elements.size());
    for (size_t j = 0; j < elements.size(); ++j) {
        std::string_view text = elements[j];
        KeyField f;
        const size_t gt = text.find('>');
        if (gt != std::string_view::npos) {
            f.name = kept(text.substr(gt + 1));
            text = text.substr(0, gt);
        }
        f.binary = text.find('*') != std::string_view::npos;
        f.hidden = text.find('-') != std::string_view::npos;
        text.remove_prefix(std::min(text.size(), size_t(f.binary) + size_t(f.hidden)));

        for (size_t kind = 0; kind < kNumericKindCount; ++kind) {
            if (text == kClientKinds[kind].typeelem_code) {
                f.kind = ClientKind(kind);
                f.size = kClientKinds[kind].width;
                break;
            }
        }
        if (!f.kind) {
            if (text.empty() || text.front() != '$') return fail_field(kMsgCode, j + 1);
            const long double n = round_even(number_of(text.substr(1)));
            if (!(n >= 1.0L)) return fail_field(kMsgLength, j + 1);
            f.size = n >= static_cast<long double>(kFieldSizeCap) ? kFieldSizeCap : static_cast<int64_t>(n);
        }
        out.sum += f.size;  // at most 2^32 per field: no overflow for any key that fits in memory
        out.fields.push_back(std::move(f));
    }

    // Check 15.
    if (out.sum > declared_size) return fail(kMsgSum);

    // Sub-type lengths from the running sums of the field sizes.
    std::vector<int64_t> running(out.fields.size() + 1, 0);
    for (size_t j = 0; j < out.fields.size(); ++j) running[j + 1] = running[j] + out.fields[j].size;
    for (KeySubType& st : out.subtypes) st.length = running[size_t(st.last)] - running[size_t(st.first - 1)];

    KeyParse r;
    r.ok = true;
    r.key = std::move(out);
    return r;
}

}  // namespace qv
