// Key generation: element texts, alignment padding, the fill rule, pad names and the sizes of
// TYPEs, including the example program's Cy_Test.
#include "keymaker/generator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "keymaker/reader.h"

namespace {

using namespace qv::keymaker;

struct Keys {
    std::vector<std::string> keys;
    std::vector<int64_t> sizes;
    std::string error;
};

Keys generate(const std::vector<std::string>& lines) {
    const ReadResult r = read_declarations(lines);
    if (r.error) return {{}, {}, r.error->message};
    const Generated g = generate_keys(r.decl, lines);
    return {g.keys, g.sizes, g.error ? g.error->message : std::string()};
}

std::vector<std::string> with_head(const std::string& head, std::vector<std::string> rows) {
    rows.insert(rows.begin(), head);
    rows.push_back("END TYPE");
    return rows;
}

TEST(KeymakerGenerator, AlignmentAndFillExamples) {
    struct Case { std::string head, key; int64_t size; };
    const std::vector<Case> cases = {
        {"TYPE F DWORD", "[F<*?>a,<<-??>Pad1,<<-?>Pad2,<*?>b,<<-??>Pad1,<<-?>Pad2,<*&>x]", 12},
        {"TYPE F DWORD FILL", "[F<*?>a,<*?>b,<<-??>Pad1,<*&>x]", 8},
        {"TYPE F", "[F<*?>a,<*?>b,<*&>x]", 6},
        {"TYPE F WORD", "[F<*?>a,<<-?>Pad1,<*?>b,<<-?>Pad1,<*&>x]", 8},
        {"TYPE F QWORD", "[F<*?>a,<<-???>Pad1,<<-??>Pad2,<<-?>Pad3,<*?>b,<<-???>Pad1,<<-??>Pad2,<<-?>Pad3,<*&>x,<<-???>Pad1]", 24},
    };
    for (const Case& c : cases) {
        const Keys k = generate(with_head(c.head, {"a AS BYTE", "b AS BYTE", "x AS LONG"}));
        ASSERT_EQ(k.keys.size(), 1u) << c.head << ": " << k.error;
        EXPECT_EQ(k.keys[0], c.key) << c.head;
        EXPECT_EQ(k.sizes[0], c.size) << c.head;
    }
}

TEST(KeymakerGenerator, FillRuleAcrossSeveralSmallMembersAndTheLastMember) {
    // Four bytes share one DWORD; the last member keeps its padding.
    Keys k = generate(with_head("TYPE F DWORD FILL", {"a AS BYTE", "b AS BYTE", "c AS WORD", "d AS BYTE"}));
    ASSERT_EQ(k.keys.size(), 1u) << k.error;
    EXPECT_EQ(k.keys[0], "[F<*?>a,<*?>b,<*??>c,<*?>d,<<-??>Pad1,<<-?>Pad2]");
    EXPECT_EQ(k.sizes[0], 8);
}

TEST(KeymakerGenerator, PaddingFunction) {
    struct Case { int64_t a; int32_t b; int64_t p; };
    const std::vector<Case> cases = {
        {1, 1, 0}, {7, 1, 0}, {1, 2, 1}, {2, 2, 0}, {3, 2, 1}, {1, 4, 3}, {2, 4, 2}, {4, 4, 0}, {6, 4, 2},
        {15, 4, 1}, {16, 4, 0}, {1, 8, 7}, {8, 8, 0}, {10, 8, 6}, {16, 8, 0}, {17, 8, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(padding(c.a, c.b), c.p) << c.a << " in " << c.b;
}

TEST(KeymakerGenerator, PadNames) {
    EXPECT_EQ(pad_elements(0, ""), "");
    EXPECT_EQ(pad_elements(8, ""), "");
    EXPECT_EQ(pad_elements(1, ""), ",<<-?>Pad1");
    EXPECT_EQ(pad_elements(3, ""), ",<<-??>Pad1,<<-?>Pad2");
    EXPECT_EQ(pad_elements(7, "x"), ",<<-???>xPad1,<<-??>xPad2,<<-?>xPad3");

    Keys k = generate(with_head("TYPE T DWORD", {"arr(1 TO 3) AS BYTE", "x AS LONG"}));
    ASSERT_EQ(k.keys.size(), 1u) << k.error;
    EXPECT_EQ(k.keys[0], "[T<*?>arr.1,<*?>arr.2,<*?>arr.3,<<-?>arr.4Pad1,<*&>x]");
    EXPECT_EQ(k.sizes[0], 8);

    k = generate(with_head("TYPE T DWORD", {"m(0 TO 1, -2 TO -2) AS WORD", "x AS LONG"}));
    ASSERT_EQ(k.keys.size(), 1u) << k.error;
    EXPECT_EQ(k.keys[0], "[T<*??>m.0.-2,<*??>m.1.-2,<*&>x]");
    k = generate(with_head("TYPE T DWORD", {"m(0 TO 2, -2 TO -2) AS WORD", "x AS LONG"}));
    ASSERT_EQ(k.keys.size(), 1u) << k.error;
    EXPECT_EQ(k.keys[0], "[T<*??>m.0.-2,<*??>m.1.-2,<*??>m.2.-2,<<-??>m.3.-1Pad1,<*&>x]");
}

TEST(KeymakerGenerator, ElementCodesAndArraysInSecondIndexOrder) {
    const Keys k = generate(with_head("TYPE T", {
        "b AS BYTE", "i AS INTEGER", "w AS WORD", "d AS DWORD", "p AS POINTER", "l AS LONG", "q AS QUAD",
        "s AS SINGLE", "u AS DOUBLE", "e AS EXT", "c AS CUR", "x AS CUX", "z AS ASCIIZ * 12",
        "names (1 TO 2) AS STRING * 8", "g(1 TO 2, 0 TO 1) AS BYTE"}));
    ASSERT_EQ(k.keys.size(), 1u) << k.error;
    EXPECT_EQ(k.keys[0],
              "[T<*?>b,<*%>i,<*??>w,<*???>d,<*???>p,<*&>l,<*&&>q,<!>s,<#>u,<##>e,<@>c,<@@>x,<$12>z,"
              "<$8>names.1,<$8>names.2,<*?>g.1.0,<*?>g.2.0,<*?>g.1.1,<*?>g.2.1]");
    EXPECT_EQ(k.sizes[0], 1 + 2 + 2 + 4 + 4 + 4 + 8 + 4 + 8 + 10 + 8 + 8 + 12 + 16 + 4);
}

TEST(KeymakerGenerator, NestedTypesTakeTheirKeyAndSize) {
    const Keys k = generate({"TYPE In WORD", "a AS BYTE", "END TYPE",
                             "TYPE Out DWORD", "first AS In", "arr(1 TO 2) AS IN", "last AS QUAD", "END TYPE"});
    ASSERT_EQ(k.keys.size(), 2u) << k.error;
    EXPECT_EQ(k.keys[0], "[In<*?>a,<<-?>Pad1]");
    EXPECT_EQ(k.sizes[0], 2);
    // A nested member's padding comes from all its elements: the two In of arr fill a DWORD.
    EXPECT_EQ(k.keys[1], "[Out[In<*?>a,<<-?>Pad1],<<-??>Pad1,[In<*?>a,<<-?>Pad1],[In<*?>a,<<-?>Pad1],<*&&>last]");
    EXPECT_EQ(k.sizes[1], 2 + 2 + 4 + 8);
}

TEST(KeymakerGenerator, QwordAlignmentAndASixteenByteMemberNeedNoPadding) {
    const Keys k = generate(with_head("TYPE T QWORD", {"s AS STRING * 16", "q AS QUAD"}));
    ASSERT_EQ(k.keys.size(), 1u) << k.error;
    EXPECT_EQ(k.keys[0], "[T<$16>s,<*&&>q]");
    EXPECT_EQ(k.sizes[0], 24);
}

TEST(KeymakerGenerator, KeysThatMultiplyWithoutEndAreAnErrorOfTheirTypeRow) {
    std::vector<std::string> lines = {"TYPE T0", "x(1 TO 1000) AS LONG", "END TYPE"};
    for (int t = 1; t <= 4; ++t) {
        lines.push_back("TYPE T" + std::to_string(t));
        lines.push_back("x(1 TO 1000) AS T" + std::to_string(t - 1));
        lines.push_back("END TYPE");
    }
    const Keys k = generate(lines);
    EXPECT_EQ(k.error, "Key too long for Type: \r\nTYPE T2");

    const Keys wide = generate(with_head("TYPE W", {"x(-2147483648 TO 2147483647, 1 TO 2147483647) AS BYTE"}));
    EXPECT_EQ(wide.error, "Key too long for Type: \r\nTYPE W");
}

std::vector<std::string> file_lines(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return split_lines(ss.str());
}

TEST(KeymakerGenerator, SizesOfTheProgramsDeclarationFiles) {
    const Keys cy = generate(file_lines(std::string(QV_SOURCE_DIR) + "/examples/TestKeyT.Txt"));
    EXPECT_EQ(cy.sizes, (std::vector<int64_t>{24, 52, 416})) << cy.error;
    const Keys time = generate(file_lines(std::string(QV_SOURCE_DIR) + "/timedemo/TimeKeyT.Txt"));
    EXPECT_EQ(time.sizes, (std::vector<int64_t>{12, 16, 32})) << time.error;
}

// The keys of the programs' declaration files, as the programs have always used them: the
// mends of padding and fill room leave TYPEs without those shapes byte for byte as they were.
TEST(KeymakerGenerator, KeysOfTheProgramsDeclarationFilesStayAsTheyWere) {
    const Keys cy = generate(file_lines(std::string(QV_SOURCE_DIR) + "/examples/TestKeyT.Txt"));
    EXPECT_EQ(cy.keys, (std::vector<std::string>{
         "[Cy_TypA<*?>Aa,<<-??>Pad1,<<-?>Pad2,<*&>Ab,<$5>Ac.1,<$5>Ac.2,<$5>Ac.3,<<-?>Ac.4Pad1]",
         "[Cy_TypB<*?>Ba,<<-??>Pad1,<<-?>Pad2,[Cy_TypA<*?>Aa,<<-??>Pad1,<<-?>Pad2,<*&>Ab,<$5>Ac.1,<$5>Ac.2,"
         "<$5>Ac.3,<<-?>Ac.4Pad1],<$21>Bc,<<-??>Pad1,<<-?>Pad2]",
         "[Cy_Test<*&>Ca,[Cy_TypA<*?>Aa,<<-??>Pad1,<<-?>Pad2,<*&>Ab,<$5>Ac.1,<$5>Ac.2,<$5>Ac.3,<<-?>Ac.4Pad1],"
         "[Cy_TypB<*?>Ba,<<-??>Pad1,<<-?>Pad2,[Cy_TypA<*?>Aa,<<-??>Pad1,<<-?>Pad2,<*&>Ab,<$5>Ac.1,<$5>Ac.2,"
         "<$5>Ac.3,<<-?>Ac.4Pad1],<$21>Bc,<<-??>Pad1,<<-?>Pad2],<*%>Ce.1,<*%>Ce.2,<*%>Ce.3,<<-??>Ce.4Pad1,"
         "<*&>Cf.1.1,<*&>Cf.2.1,<*&>Cf.3.1,<*&>Cf.1.2,<*&>Cf.2.2,<*&>Cf.3.2,[Cy_TypA<*?>Aa,<<-??>Pad1,"
         "<<-?>Pad2,<*&>Ab,<$5>Ac.1,<$5>Ac.2,<$5>Ac.3,<<-?>Ac.4Pad1],[Cy_TypA<*?>Aa,<<-??>Pad1,<<-?>Pad2,"
         "<*&>Ab,<$5>Ac.1,<$5>Ac.2,<$5>Ac.3,<<-?>Ac.4Pad1],<*???>Ci.0.0,<*???>Ci.1.0,<*???>Ci.2.0,"
         "<*???>Ci.0.1,<*???>Ci.1.1,<*???>Ci.2.1,[Cy_TypA<*?>Aa,<<-??>Pad1,<<-?>Pad2,<*&>Ab,<$5>Ac.1,<$5>Ac.2,"
         "<$5>Ac.3,<<-?>Ac.4Pad1],[Cy_TypA<*?>Aa,<<-??>Pad1,<<-?>Pad2,<*&>Ab,<$5>Ac.1,<$5>Ac.2,<$5>Ac.3,"
         "<<-?>Ac.4Pad1],[Cy_TypA<*?>Aa,<<-??>Pad1,<<-?>Pad2,<*&>Ab,<$5>Ac.1,<$5>Ac.2,<$5>Ac.3,<<-?>Ac.4Pad1],"
         "[Cy_TypA<*?>Aa,<<-??>Pad1,<<-?>Pad2,<*&>Ab,<$5>Ac.1,<$5>Ac.2,<$5>Ac.3,<<-?>Ac.4Pad1],<$9>Cn.1,"
         "<$9>Cn.2,<$9>Cn.3,<<-?>Cn.4Pad1,<$12>Cp.1,<$12>Cp.2,<$12>Cp.3,<$7>Cq.0.1,<$7>Cq.1.1,<$7>Cq.2.1,"
         "<$7>Cq.0.2,<$7>Cq.1.2,<$7>Cq.2.2,<$7>Cq.0.3,<$7>Cq.1.3,<$7>Cq.2.3,<<-?>Cq.3.4Pad1,<*&&>Cr]",
    }));
    const Keys time = generate(file_lines(std::string(QV_SOURCE_DIR) + "/timedemo/TimeKeyT.Txt"));
    EXPECT_EQ(time.keys, (std::vector<std::string>{
         "[NMHDR<*???>hwndFrom,<*???>idFrom,<*&>code]",
         "[SYSTEMTIME<*??>wYear,<*??>wMonth,<*??>wDayOfWeek,<*??>wDay,<*??>wHour,<*??>wMinute,<*??>wSecond,"
         "<*??>wMilliseconds]",
         "[NMDATETIMECHANGE1[NMHDR<*???>hwndFrom,<*???>idFrom,<*&>code],<*???>dwFlags,[SYSTEMTIME<*??>wYear,"
         "<*??>wMonth,<*??>wDayOfWeek,<*??>wDay,<*??>wHour,<*??>wMinute,<*??>wSecond,<*??>wMilliseconds]]",
    }));
}

}  // namespace
