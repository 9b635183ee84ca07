// Parsers of PowerBASIC DECLARE statements and of a module-definition file's EXPORTS, for the export-table tests.
#pragma once

#include <cctype>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace qvdecl {

// The lines of a text, ended by CR LF or LF alone (the last one may have no end).
inline std::vector<std::string> lines_of(const std::string& text) {
    // Splits at each LF and drops one CR before it. An empty text gives no lines, a text ending in
    // LF gives no empty last line, and "a\n\nb" gives "a", "" and "b".
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

// The cast to unsigned char keeps toupper defined for bytes above 127.
inline std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A string of blanks, tabs, CRs and LFs only trims to empty.
inline std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

struct Declaration {
    std::string name, lib, alias;
    int arg_bytes = 0;
};

// Bytes one parameter of a DECLARE puts on the stack.
inline int parameter_bytes(const std::string& param) {
    // Padding with blanks lets each keyword match as a whole word at either end. "BYVAL x AS
    // DOUBLE" gives 8, while "x AS DOUBLE" is by reference and gives 4.
    std::string p = " " + upper(param) + " ";
    if (p.find(" BYVAL ") == std::string::npos) return 4;  // by reference: an address
    if (p.find(" AS VARIANT ") != std::string::npos) return 16;
    for (const char* t : {" AS DOUBLE ", " AS QUAD ", " AS CUR ", " AS CURRENCY ", " AS CUX ", " AS CURRENCYX "})
        if (p.find(t) != std::string::npos) return 8;
    if (p.find(" AS EXT ") != std::string::npos || p.find(" AS EXTENDED ") != std::string::npos) return 12;
    return 4;
}

// The DECLARE statements of a PowerBASIC include file (comments and " _" continuations handled).
inline std::vector<Declaration> parse_inc(const std::string& text) {
    std::vector<std::string> logical;
    std::string pending;
    for (std::string line : lines_of(text)) {
        // An apostrophe starts a comment unless it is inside double quotes. The quoted flag flips
        // at each quote.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '\'' && !quoted) { line.resize(i); break; }
        }
        line = trim(line);
        if (upper(line).rfind("REM ", 0) == 0) continue;
        // A line ending in " _" loses only the underscore and keeps its blank, then is joined to
        // the next line. "LIB \"a.dll\" _" followed by "ALIAS \"F\"" becomes "LIB \"a.dll\" ALIAS
        // \"F\"".
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, " _") == 0) {
            pending += line.substr(0, line.size() - 1);
            continue;
        }
        logical.push_back(pending + line);
        pending.clear();
    }
    std::vector<Declaration> out;
    for (const std::string& line : logical) {
        std::istringstream words(line);
        std::string declare, kind, name, lib;
        // Only the first word is checked against DECLARE, and the third word is taken as the name.
        words >> declare >> kind >> name >> lib;
        if (upper(declare) != "DECLARE") continue;
        Declaration d;
        d.name = name;
        // Finds the keyword as a whole word in an uppercased copy and returns the text between the
        // next two quotes. It returns empty when the keyword or either quote is missing.
        auto quoted_after = [&](const std::string& keyword) {
            std::string u = upper(line);
            size_t k = u.find(" " + keyword + " ");
            if (k == std::string::npos) return std::string();
            size_t a = line.find('"', k);
            size_t b = a == std::string::npos ? a : line.find('"', a + 1);
            return b == std::string::npos ? std::string() : line.substr(a + 1, b - a - 1);
        };
        d.lib = quoted_after("LIB");
        d.alias = quoted_after("ALIAS");
        // Parameters: the outermost parentheses after the alias.
        size_t alias_end = line.find('"', line.find('"', upper(line).find(" ALIAS ")) + 1);
        size_t open = line.find('(', alias_end);
        if (open != std::string::npos) {
            int depth = 0;
            std::string param;
            for (size_t i = open; i < line.size(); ++i) {
                char c = line[i];
                // Depth counts nesting. The outermost '(' is skipped, commas at depth 1 split
                // parameters, and inner parentheses such as "x()" stay in the parameter's text.
                // "(BYVAL a AS DOUBLE, b AS LONG)" gives 8 + 4 = 12.
                if (c == '(' && depth++ == 0) continue;
                if (c == ')' && --depth == 0) break;
                if (c == ',' && depth == 1) {
                    d.arg_bytes += parameter_bytes(param);
                    param.clear();
                    continue;
                }
                param += c;
            }
            // The last parameter has no comma after it and is counted here. An empty "()" adds
            // nothing.
            if (!trim(param).empty()) d.arg_bytes += parameter_bytes(param);
        }
        out.push_back(d);
    }
    return out;
}

struct DefExport {
    std::string name;
    int arg_bytes = -1;  // -1: the entry names no decorated symbol
};

// The EXPORTS section of a module-definition file, in its order.
inline std::vector<DefExport> parse_def(const std::string& text) {
    std::vector<DefExport> out;
    bool in_exports = false;
    for (std::string line : lines_of(text)) {
        // A semicolon starts a comment.
        size_t semi = line.find(';');
        if (semi != std::string::npos) line.resize(semi);
        line = trim(line);
        if (line.empty()) continue;
        std::string first = upper(line.substr(0, line.find_first_of(" \t")));
        // EXPORTS opens the section, and LIBRARY, NAME or DESCRIPTION close it. Any other first
        // word outside the section is skipped.
        if (first == "EXPORTS") { in_exports = true; continue; }
        if (first == "LIBRARY" || first == "NAME" || first == "DESCRIPTION") { in_exports = false; continue; }
        if (!in_exports) continue;
        std::string entry = line.substr(0, line.find_first_of(" \t"));
        size_t eq = entry.find('=');
        // The exported name ends at the first '@' or '=', and the byte count follows the last '@'
        // of the part after '='. "Foo=_Foo@12" gives Foo with 12, "Bar@8" gives Bar with 8, and
        // "Baz" gives -1.
        std::string exported = entry.substr(0, std::min(entry.find('@'), eq));
        std::string internal = eq == std::string::npos ? entry : entry.substr(eq + 1);
        size_t at = internal.rfind('@');
        out.push_back({exported, at == std::string::npos ? -1 : std::atoi(internal.c_str() + at + 1)});
    }
    return out;
}

}  // namespace qvdecl
