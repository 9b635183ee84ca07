// The key table: a key as editable rows, and the rows the user left back into a key.
#include "keymaker/key_table.h"

#include <algorithm>
#include <string_view>

#include "keymaker/text.h"

namespace qv::keymaker {

// Display settings handed to the virtual list window with the table. The heads carry trailing
// blanks. Only the two Y/N columns (indexes 1 and 2) have a help text.
const char* const kKeyTableCaption = "Make Key T";
const std::array<std::string, 6> kKeyTableHeads = {
    "Seq." + std::string(5, ' '),
    "<Hiden(Y/N)" + std::string(20, ' '),
    "<Binary(Y/N)" + std::string(20, ' '),
    "Name (type/element)" + std::string(58, ' '),
    "type of element" + std::string(38, ' '),
    "Start Stop Type" + std::string(30, ' '),
};
const std::array<std::string, 6> kKeyTableHelps = {"", "Hiden:   Y  or  N", "Binary:   Y  or  N", "", "", ""};
const char* const kKeyTableSort = ":,";
const char* const kKeyTableChange = ",m,m,,,";

namespace {

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The element code of a field: the text between its last "<" before the first ">" and that
// ">" (markers included). Element names may hold "-" (negative indexes) and are left out, so
// that they neither mark an element hidden nor lose their sign.
struct CodeSpan {
    size_t begin = 0, end = 0;  // [begin, end) in the field
};
// With no ">", gt is the field's length and the search for "<" covers the whole field. Trace for
// "[T<-%>a]": gt = 5, lt = 2, so the span is [3,5), which is "-%". The name "a" after ">" is left
// out.
CodeSpan code_span(std::string_view item) {
    const size_t gt = std::min(item.find('>'), item.size());
    const size_t lt = item.substr(0, gt).rfind('<');
    return {lt == std::string_view::npos ? 0 : lt + 1, gt};
}

std::string element_type_text(std::string_view code) {
    if (contains(code, "???")) return "DWORD";
    if (contains(code, "??")) return "WORD";
    if (contains(code, "?")) return "BYTE";
    if (contains(code, "&&")) return "QUAD";
    if (contains(code, "&")) return "LONG";
    if (contains(code, "%")) return "INTEGER";
    if (contains(code, "!")) return "SINGLE PRECISION";
    if (contains(code, "##")) return "EXTENDED PRECISION";
    if (contains(code, "#")) return "DOUBLE PRECISION";
    if (contains(code, "@@")) return "EXTENDED CURRENCY";
    if (contains(code, "@")) return "CURRENCY";
    const size_t dollar = code.find('$');
    return "STRING * " + std::string(dollar == std::string_view::npos ? std::string_view() : code.substr(dollar + 1));
}

// This reverses element_type_text. "DWORD" is tested before "WORD", which it contains, and
// "EXTENDED CURRENCY" before "CURRENCY". Text naming no known type gives "", so the rebuilt field
// then has no code.
std::string code_of_type_text(const std::string& t) {
    if (contains(t, "BYTE")) return "?";
    if (contains(t, "DWORD")) return "???";
    if (contains(t, "WORD")) return "??";
    if (contains(t, "INTEGER")) return "%";
    if (contains(t, "LONG")) return "&";
    if (contains(t, "QUAD")) return "&&";
    if (contains(t, "SINGLE PRECISION")) return "!";
    if (contains(t, "EXTENDED PRECISION")) return "##";
    if (contains(t, "DOUBLE PRECISION")) return "#";
    if (contains(t, "EXTENDED CURRENCY")) return "@@";
    if (contains(t, "CURRENCY")) return "@";
    const size_t s = t.find("STRING");
    if (s == std::string::npos) return {};
    const size_t after = t.find("STRING * ");
    return "$" + (after == std::string::npos ? std::string() : t.substr(after + 9));
}

// The number is right-aligned in six characters: 7 gives "     7". Numbers of more than six digits
// are kept whole.
std::string row_number(size_t n) {
    std::string s = std::to_string(n);
    return s.size() < 6 ? std::string(6 - s.size(), ' ') + s : s;
}

// Start rows are recognised only by column 6. Every other row with a type in column 5 is an
// element row, End rows included. The unused, empty rows at the end of the table are neither kind.
bool is_start_row(const KeyRow& r) { return r[5] == "Start Type" || r[5] == "Start Sub Type"; }
bool is_element_row(const KeyRow& r) { return !is_start_row(r) && !r[4].empty(); }

}  // namespace

// The result always holds at least one field: "" gives one empty field, and "a,,b" gives three
// fields with an empty middle one.
std::vector<std::string> key_items(const std::string& key) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = key.find(',', start);
        items.push_back(key.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

KeyTable build_key_table(const std::string& generated, Variant variant) {
    const std::vector<std::string> items = key_items(generated);
    KeyTable table;
    // One row per field plus one per "[", because a field that opens a sub-type takes a Start row
    // followed by its own element row.
    table.rows.resize(size_t(std::count(generated.begin(), generated.end(), '[')) + items.size());
    const char indent_char = variant == Variant::kTestProgram ? '+' : ' ';
    auto indent = [&](int64_t d) { return d > 0 ? std::string(size_t(d), indent_char) : std::string(); };

    // d is the indent width. It starts at -3, so the type's Start row is not indented and its
    // members get one indent character (d = 1). Each "[" adds 4 and each "]" takes 4 away. depth
    // grows by 2 at the first "[" and by 1 at later ones. This is why it stands at 1, giving "End
    // Type", after the outer level closes.
    int64_t d = -3;
    size_t depth = 0;  // length of the depth text
    size_t row = 0;
    // This numbers the current row from 1 and advances, so a field opening a sub-type uses two
    // rows.
    auto next_row = [&]() -> KeyRow& {
        KeyRow& r = table.rows[row];
        r[0] = row_number(++row);
        return r;
    };
    for (const std::string& item : items) {
        KeyRow* r = &next_row();
        // A Start row takes the text between "[" and the first "<" as its name, and both of its
        // markers are N.
        if (!item.empty() && item[0] == '[') {
            const size_t lt = std::min(item.find('<'), item.size());
            (*r)[1] = (*r)[2] = "N";
            (*r)[3] = indent(d) + item.substr(1, lt - 1);
            if (d == -3) {
                ++depth;
                (*r)[5] = "Start Type";
            } else {
                (*r)[5] = "Start Sub Type";
            }
            ++depth;
            d += 4;
            r = &next_row();
        }
        const CodeSpan span = code_span(item);
        const std::string_view code = std::string_view(item).substr(span.begin, span.end - span.begin);
        // Only the code span is searched, so a "-" in a name such as a negative index never marks
        // the element hidden. "*" wins over "-": a binary element is shown as not hidden.
        if (contains(code, "*")) {
            (*r)[1] = "N";
            (*r)[2] = "Y";
        } else {
            (*r)[2] = "N";
            (*r)[1] = contains(code, "-") ? "Y" : "N";
        }
        const size_t gt = item.find('>');
        std::string name = gt == std::string::npos ? std::string() : item.substr(gt + 1);
        name.erase(std::min(name.find(']'), name.size()));
        (*r)[3] = indent(d) + name;
        (*r)[4] = "AS " + element_type_text(code);
        // A field closing q levels lowers the indent by 4·q. depth drops by one per field,
        // whatever q is.
        const int64_t q = std::count(item.begin(), item.end(), ']');
        if (q > 0) {
            d -= 4 * q;
            if (depth > 0) --depth;
            (*r)[5] = depth == 1 ? "End Type" : "End Sub Type";
        }
    }
    return table;
}

// The n-th element row is paired with the n-th field of the generated key to copy that field's
// "]". Blanks are removed from names and Y cells, so " y " counts as yes. When both are set, the
// markers are written as "-*".
std::string rebuild_key(const KeyTable& table, const std::string& generated) {
    const std::vector<std::string> items = key_items(generated);
    std::string key;
    key.reserve(generated.size());
    size_t element = 0;
    auto yes = [](const std::string& cell) { return upper(remove_blanks(cell)) == "Y"; };
    for (const KeyRow& r : table.rows) {
        if (is_start_row(r)) {
            key += '[';
            key += remove_blanks(r[3]);
        } else if (is_element_row(r)) {
            if (yes(r[1])) key += '-';
            if (yes(r[2])) key += '*';
            key += code_of_type_text(r[4]);
            key += '>';
            key += remove_blanks(r[3]);
            // Element rows beyond the generated fields get no "]".
            if (element < items.size()) key.append(size_t(std::count(items[element].begin(), items[element].end(), ']')), ']');
            ++element;
            key += ',';
        }
    }
    // Every element adds a trailing ",", and only the last one is removed.
    if (!key.empty() && key.back() == ',') key.pop_back();
    return key;
}

// The n-th element row again matches the n-th field. The field's old markers are dropped from its
// code span, and the text before and after the span is kept as generated. Y cells are compared
// without removing blanks. Both markers end up as "*-", because "*" is inserted in front of "-".
std::string rebuild_key_test_variant(const KeyTable& table, const std::string& generated) {
    std::vector<const KeyRow*> element_rows;
    for (const KeyRow& r : table.rows)
        if (is_element_row(r)) element_rows.push_back(&r);
    auto yes = [](const std::string& cell) { return upper(cell) == "Y"; };

    const std::vector<std::string> items = key_items(generated);
    std::string key;
    key.reserve(generated.size() + items.size() * 2);
    for (size_t k = 0; k < items.size(); ++k) {
        const std::string& g = items[k];
        if (k < element_rows.size()) {
            const KeyRow& r = *element_rows[k];
            const CodeSpan span = code_span(g);
            std::string code;
            for (size_t i = span.begin; i < span.end; ++i)
                if (g[i] != '*' && g[i] != '-') code += g[i];
            if (yes(r[1])) code.insert(0, "-");
            if (yes(r[2])) code.insert(0, "*");
            key.append(g, 0, span.begin);
            key += code;
            key.append(g, span.end, std::string::npos);
        } else {
            key += g;  // a table that lost rows leaves the rest of the key as generated
        }
        key += ',';
    }
    if (!key.empty() && key.back() == ',') key.pop_back();
    std::replace(key.begin(), key.end(), '<', ' ');
    return key;
}

}  // namespace qv::keymaker
