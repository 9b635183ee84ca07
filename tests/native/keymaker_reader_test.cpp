// The type-declaration reader: line preparation, every kind of row, array bounds and every
// error with the line it is reported on.
#include "keymaker/reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace qv::keymaker;

// Both CR LF and a bare LF end a line, and the final terminator adds no empty line, so
// "a\r\nb\r\n" gives two lines, not three. A lone CR and a NUL byte inside a line stay part of
// that line's text.
TEST(KeymakerLines, SplitAtCrLfOrLfWithoutAnEmptyLastLine) {
    EXPECT_EQ(split_lines(""), std::vector<std::string>{});
    EXPECT_EQ(split_lines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(split_lines("a\nb"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(split_lines("\r\n\r\nx"), (std::vector<std::string>{"", "", "x"}));
    EXPECT_EQ(split_lines(std::string("a\0b\rc\r\n", 7)), (std::vector<std::string>{std::string("a\0b\rc", 5)}));
}

// working_line prepares a raw row for words_of. Blanks inside parentheses go, " TO " in any case
// becomes ':', a '*' length is split off as its own word, a trailing ' comment and a colon after
// the name are dropped. "1TO10" has no blanks around TO, so it stays as written.
TEST(KeymakerLines, NormalisationGivesTheWordsOfTheRow) {
    struct Case { std::string raw; std::vector<std::string> words; };
    const std::vector<Case> cases = {
        {"names (1 TO 3, 0 TO 1) AS STRING * 8", {"names", "(1:3,0:1)", "AS", "STRING", "*", "8"}},
        {"hdr AS NMHDR", {"hdr", "AS", "NMHDR"}},
        {"\t  a(1 to 10)\tAS  BYTE   ' note", {"a", "(1:10)", "AS", "BYTE"}},
        {"a(1TO10) AS BYTE", {"a", "(1TO10)", "AS", "BYTE"}},
        {"s AS STRING*8", {"s", "AS", "STRING", "*", "8"}},
        {"m ( -3 To -1 , 2 tO 4 ) AS WORD", {"m", "(-3:-1,2:4)", "AS", "WORD"}},
        {"x: AS LONG", {"x", "AS", "LONG"}},
    };
    for (const Case& c : cases) {
        const WorkingLine wl = working_line(c.raw);
        // ASSERT leaves the whole test at the first case that is not kText, because calling
        // words_of on a skipped, union or constant row would compare nothing useful.
        ASSERT_EQ(wl.kind, WorkingLine::kText) << c.raw;
        EXPECT_EQ(words_of(wl.text), c.words) << c.raw;
    }
    // A comment-only or blank row is skipped, a row starting with "union" is kUnion, and a leading
    // '%' marks a constant row; the reader later turns the last two into errors.
    EXPECT_EQ(working_line("  ' note").kind, WorkingLine::kSkip);
    EXPECT_EQ(working_line(" \t ").kind, WorkingLine::kSkip);
    EXPECT_EQ(working_line("union u").kind, WorkingLine::kUnion);
    EXPECT_EQ(working_line("%MAX = 10").kind, WorkingLine::kConstant);
}

struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string error;  // "" when the file reads
    int32_t line = 0;   // line of the error
    std::function<void(const Declarations&)> check = nullptr;
};

// When there is not exactly one member, this hands back a static default record, so bounds can
// read its fields without indexing past the end. The wrong count is still reported by bounds' own
// size check.
const MemberRecord& only_member(const Declarations& d) {
    static const MemberRecord none;
    return d.members.size() == 1 ? d.members[0] : none;
}

// The second dimension defaults to 0..0, which is what a one-dimensional member is expected to
// store. The shape tells kOneDim from kTwoDim.
void bounds(const Declarations& d, int32_t shape, int32_t l1, int32_t u1, int32_t l2 = 0, int32_t u2 = 0) {
    const MemberRecord& m = only_member(d);
    EXPECT_EQ(d.members.size(), 1u);
    EXPECT_EQ(m.shape, shape);
    EXPECT_EQ(m.lower1, l1);
    EXPECT_EQ(m.upper1, u1);
    EXPECT_EQ(m.lower2, l2);
    EXPECT_EQ(m.upper2, u2);
}

// One TYPE block around the rows.
std::vector<std::string> block(std::vector<std::string> rows, const std::string& head = "TYPE A") {
    rows.insert(rows.begin(), head);
    rows.push_back("END TYPE");
    return rows;
}

TEST(KeymakerReader, EdgeCases) {
    // The reference message ends in a blank for plain members but not for arrays (refs against
    // refa), so each case picks the text its row form produces.
    const std::string refs = "Reference to Type XXX not definite: ";
    const std::string refa = "Reference to Type XXX not definite:";
    const std::string member = "Indefinite error in row member with:";
    const std::string seq = "Sequence error:  TYPE/END TYPE";
    const std::vector<Case> cases = {
        {"empty file", {}, "No members", 0},
        {"comments and blank lines only", {"' one", "", "   ' two", "\t"}, "No members", 4},
        {"comment row and trailing comment", {"  ' note", "TYPE A", "a AS LONG ' note", "END TYPE"}, "", 0,
         [](const Declarations& d) {
             ASSERT_EQ(d.members.size(), 1u);
             EXPECT_EQ(d.members[0].name, "a");
             EXPECT_EQ(d.members[0].code, kLong);
             EXPECT_EQ(d.members[0].element_size, 4);
             EXPECT_EQ(d.types[0].first_member, 0);
             EXPECT_EQ(d.types[0].member_count, 1);
             EXPECT_EQ(d.types[0].alignment, 1);
             EXPECT_EQ(d.types[0].line, 2);
         }},
        {"TYPE alone outside a block", {"TYPE"}, "Irregular row :  \r\nTYPE", 1},
        {"TYPE alone inside a block", block({"TYPE"}), member + "\r\nTYPE", 2},
        {"keywords in any case", {"type point dword", "x as long", "end type"}, "", 0,
         [](const Declarations& d) {
             // Keywords match in any case, but the TYPE name is kept as written. "dword" gives
             // alignment 4, and with no fourth word fill stays false.
             EXPECT_EQ(d.types[0].name, "point");
             EXPECT_EQ(d.types[0].alignment, 4);
             EXPECT_FALSE(d.types[0].fill);
         }},
        {"QWORD", block({"x AS LONG"}, "TYPE A QWORD"), "", 0,
         [](const Declarations& d) { EXPECT_EQ(d.types[0].alignment, 8); }},
        {"fill flag", block({"x AS LONG"}, "TYPE A DWORD FILL"), "", 0,
         [](const Declarations& d) { EXPECT_TRUE(d.types[0].fill); }},
        {"any fourth word fills", block({"x AS LONG"}, "TYPE A Word X"), "", 0,
         [](const Declarations& d) {
             // Any fourth word sets fill, not only FILL, while a third word that is not an
             // alignment, such as LONG, is an error.
             EXPECT_TRUE(d.types[0].fill);
             EXPECT_EQ(d.types[0].alignment, 2);
         }},
        {"TYPE A LONG", block({"x AS LONG"}, "TYPE A LONG"), "Error in Type row\r\nTYPE A LONG", 1},
        {"TYPE A DWORD FILL X", block({"x AS LONG"}, "TYPE A DWORD FILL X"), "Error in TYPE row\r\nTYPE A DWORD FILL X", 1},
        {"six words", block({"x AS LONG"}, "TYPE A DWORD FILL X Y"), "Error in TYPE row\r\nTYPE A DWORD FILL X Y", 1},
        {"forward reference", {"TYPE A", "b AS B", "END TYPE", "TYPE B", "x AS LONG", "END TYPE"},
         refs + "\r\nb AS B", 2},
        {"forward reference in an array", {"TYPE A", "b(1 TO 2) AS B", "END TYPE", "TYPE B", "x AS LONG", "END TYPE"},
         refa + "\r\nb(1 TO 2) AS B", 2},
        {"recursive reference", block({"x AS LONG", "me AS a"}), refs + "\r\nme AS a", 3},
        {"reference to an earlier TYPE in any case",
         {"TYPE Inner", "x AS WORD", "END TYPE", "TYPE Outer", "i AS INNER", "j(1 TO 2) AS inner", "END TYPE"}, "", 0,
         [](const Declarations& d) {
             // members[1] is "i AS INNER": the name resolves case-insensitively to type index 0.
             // The array member resolves the same way and keeps its kOneDim shape.
             ASSERT_EQ(d.members.size(), 3u);
             EXPECT_EQ(d.members[1].code, kUdt);
             EXPECT_EQ(d.members[1].ref_type, 0);
             EXPECT_EQ(d.members[2].ref_type, 0);
             EXPECT_EQ(d.members[2].shape, kOneDim);
         }},
        {"(1 TO 10)", block({"a(1 TO 10) AS BYTE"}), "", 0, [](const Declarations& d) { bounds(d, kOneDim, 1, 10); }},
        {"(1 to 10) after a blank", block({"a (1 to 10) AS BYTE"}), "", 0,
         [](const Declarations& d) { bounds(d, kOneDim, 1, 10); }},
        {"(1TO10) is one element", block({"a(1TO10) AS BYTE"}), "", 0, [](const Declarations& d) { bounds(d, kOneDim, 1, 1); }},
        {"(5) is the element 5", block({"a(5) AS BYTE"}), "", 0, [](const Declarations& d) { bounds(d, kOneDim, 5, 5); }},
        {"negative bounds", block({"a(-3 TO -1) AS BYTE"}), "", 0, [](const Declarations& d) { bounds(d, kOneDim, -3, -1); }},
        {"two dimensions", block({"a(1 TO 3, 0 TO 1) AS LONG"}), "", 0,
         [](const Declarations& d) { bounds(d, kTwoDim, 1, 3, 0, 1); }},
        {"a single number in each dimension", block({"a(5, 3) AS LONG"}), "", 0,
         [](const Declarations& d) { bounds(d, kTwoDim, 5, 5, 3, 3); }},
        {"rounded bounds", block({"a(1.5 TO 2.5) AS LONG"}), "", 0, [](const Declarations& d) { bounds(d, kOneDim, 2, 2); }},
        {"upper below lower", block({"a(5 TO 1) AS BYTE"}), "Upper bound below lower bound: \r\na(5 TO 1) AS BYTE", 2},
        {"upper below lower in 2nd dimension", block({"a(1 TO 2, 3 TO 2) AS BYTE"}),
         "Upper bound below lower bound: \r\na(1 TO 2, 3 TO 2) AS BYTE", 2},
        {"three dimensions", block({"a(1 TO 2, 1 TO 2, 1 TO 2) AS BYTE"}),
         "Too many dimensions: \r\na(1 TO 2, 1 TO 2, 1 TO 2) AS BYTE", 2},
        {"bounds without parentheses", block({"a b AS LONG"}), member + "\r\na b AS LONG", 2},
        {"UNIONS AS LONG", block({"UNIONS AS LONG"}), "UNION not permit; only Type: \r\nUNIONS AS LONG", 2},
        {"END UNION", {"  end union"}, "UNION not permit; only Type: \r\n  end union", 1},
        {"%MAX = 10 outside", {"%MAX = 10"}, "Constant not permit: \r\n%MAX = 10", 1},
        {"%MAX = 10 inside", block({"%MAX = 10"}), "Constant not permit: \r\n%MAX = 10", 2},
        {"TYPE without members", {"TYPE A DWORD", "' nothing", "END TYPE"}, "No members in Type: \r\nTYPE A DWORD", 3},
        {"TYPE in a TYPE", {"TYPE A", "TYPE B"}, seq + "\r\nTYPE B", 2},
        {"END TYPE outside", {"END TYPE"}, seq + "\r\nEND TYPE", 1},
        {"open at the end: the last raw line", {"TYPE A", "x AS LONG", "' last"}, seq + "\r\n' last", 3},
        {"double definition", {"TYPE A", "x AS LONG", "END TYPE", "TYPE a", "y AS LONG", "END TYPE"},
         "Double definition Type: \r\nTYPE a", 4},
        {"irregular row", {"DIM x AS LONG"}, "Irregular row :  \r\nDIM x AS LONG", 1},
        {"pointer", block({"p AS LONG PTR", "q AS ANYTHING POINTER"}), "", 0,
         [](const Declarations& d) {
             // PTR or POINTER as the fourth word makes any base, even the unknown ANYTHING, a
             // 4-byte kPointer. This is why "four words without PTR" is its own error.
             ASSERT_EQ(d.members.size(), 2u);
             for (const auto& m : d.members) {
                 EXPECT_EQ(m.code, kPointer);
                 EXPECT_EQ(m.element_size, 4);
             }
         }},
        {"four words without PTR", block({"p AS LONG FOO"}), "Indefinite error in member with:\r\np AS LONG FOO", 2},
        {"array of pointers", block({"p(1 TO 2) AS BYTE PTR"}), "", 0,
         [](const Declarations& d) { EXPECT_EQ(only_member(d).code, kPointer); }},
        {"array with a fifth word not PTR", block({"p(1 TO 2) AS BYTE FOO"}), refa + "\r\np(1 TO 2) AS BYTE FOO", 2},
        {"fixed strings", block({"s AS STRING * 8", "z AS ASCIIZ * 3", "t(1 TO 2) AS ASCIZ * 4"}), "", 0,
         [](const Declarations& d) {
             // STRING, ASCIIZ and ASCIZ all read as kString, with the given length as the element
             // size, for arrays too.
             ASSERT_EQ(d.members.size(), 3u);
             EXPECT_EQ(d.members[0].element_size, 8);
             EXPECT_EQ(d.members[1].element_size, 3);
             EXPECT_EQ(d.members[2].element_size, 4);
             for (const auto& m : d.members) EXPECT_EQ(m.code, kString);
         }},
        {"STRING * 0", block({"s AS STRING * 0"}), "Length of string not definite: \r\ns AS STRING * 0", 2},
        {"STRING without a length", block({"s AS STRING"}), "Length of string not definite: \r\ns AS STRING", 2},
        {"array of STRING without a length", block({"s(1 TO 2) AS STRING"}),
         "Length of string not definite: \r\ns(1 TO 2) AS STRING", 2},
        // A type that exists but takes no length has a message of its own; a word naming no
        // TYPE is still a reference that is not definite.
        {"not a string times a number", block({"x AS LONG * 4"}), "Length not allowed for type: \r\nx AS LONG * 4", 2},
        {"a float times a number", block({"x AS double * 8"}), "Length not allowed for type: \r\nx AS double * 8", 2},
        {"a TYPE times a number", {"TYPE P", "a AS BYTE", "END TYPE", "TYPE A", "x AS P * 2", "END TYPE"},
         "Length not allowed for type: \r\nx AS P * 2", 5},
        {"an unknown word times a number", block({"x AS NOWHERE * 4"}), refs + "\r\nx AS NOWHERE * 4", 2},
        {"array: not a string times a number", block({"x(1 TO 2) AS LONG * 4"}), refa + "\r\nx(1 TO 2) AS LONG * 4", 2},
        {"a length without *", block({"s AS STRING + 8"}), member + "\r\ns AS STRING + 8", 2},
        {"a member row of no form", block({"x LONG"}), member + "\r\nx LONG", 2},
        {"a member without a name", block({"(1 TO 2) AS LONG"}), member + "\r\n(1 TO 2) AS LONG", 2},
        {"a name that would split the key", block({"a,b AS LONG"}), "Not acceptable character in name: \r\na,b AS LONG", 2},
        {"a TYPE name that would end its sub-type name", {"TYPE A-B", "x AS LONG", "END TYPE"},
         "Not acceptable character in name: \r\nTYPE A-B", 1},
    };
    // SCOPED_TRACE adds the case's name to every failure inside the loop body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = read_declarations(c.lines);
        if (c.error.empty()) {
            // The streamed message is evaluated only when the expectation fails, so r.error is
            // dereferenced only when it is set. check runs only after a clean read.
            EXPECT_FALSE(r.error) << r.error->message;
            if (!r.error && c.check) c.check(r.decl);
        } else {
            // ASSERT stops this case before message and line are read from an error that is
            // absent.
            ASSERT_TRUE(r.error);
            EXPECT_EQ(r.error->message, c.error);
            EXPECT_EQ(r.error->line, c.line);
        }
    }
}

TEST(KeymakerReader, BinaryBytesAndVeryLongLinesGiveAMessageNotACrash) {
    std::string binary;
    for (int i = 0; i < 256; ++i) binary += char(i);
    ReadResult r = read_declarations({binary});
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->line, 1);

    const std::string long_name(100000, 'n');
    // A 100000-character name is kept whole. A string length of 100000 nines does not overflow: it
    // is clamped to INT32_MAX, as the expectation below shows.
    r = read_declarations(block({long_name + " AS LONG", "x AS STRING * " + std::string(100000, '9')}));
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.decl.members[0].name, long_name);
    EXPECT_EQ(r.decl.members[1].element_size, INT32_MAX);  // clamped
    // 100000 leading blanks before junk still reach the irregular-row message.
    r = read_declarations({std::string(100000, ' ') + "junk"});
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->message.substr(0, 17), "Irregular row :  ");
}

TEST(KeymakerReader, ManyMembersAndTypesKeepTheirNumbering) {
    std::vector<std::string> lines;
    for (int t = 0; t < 100; ++t) {
        lines.push_back("TYPE T" + std::to_string(t) + " DWORD");
        for (int m = 0; m < 1000; ++m) lines.push_back("m" + std::to_string(m) + " AS LONG");
        lines.push_back("END TYPE");
    }
    const ReadResult r = read_declarations(lines);
    ASSERT_FALSE(r.error);
    ASSERT_EQ(r.decl.types.size(), 100u);
    EXPECT_EQ(r.decl.members.size(), 100000u);
    EXPECT_EQ(r.decl.types[99].first_member, 99000);
    EXPECT_EQ(r.decl.types[99].member_count, 1000);
    EXPECT_EQ(r.decl.types[99].line, 99 * 1002 + 1);
}

}  // namespace
