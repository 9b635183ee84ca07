// The key table built from a generated key, the key rebuilt from it after the user's edits,
// the test program's variant, and the key file's lines.
#include "keymaker/key_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "keymaker/generator.h"
#include "keymaker/key_file.h"
#include "keymaker/reader.h"

namespace {

using namespace qv::keymaker;

std::vector<std::string> keys_of(const std::vector<std::string>& lines) {
    const ReadResult r = read_declarations(lines);
    EXPECT_FALSE(r.error) << r.error->message;
    return r.error ? std::vector<std::string>{} : generate_keys(r.decl, lines).keys;
}

std::vector<std::string> file_lines(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return split_lines(ss.str());
}

std::string without_lt(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '<'), s.end());
    return s;
}

KeyRow row(const std::string& seq, const std::string& h, const std::string& b, const std::string& name,
           const std::string& type, const std::string& mark = "") {
    return {seq, h, b, name, type, mark};
}

const std::string kNotification =
    "[NMDATETIMECHANGE1[NMHDR<*???>hwndFrom,<*???>idFrom,<*&>code],<*???>dwFlags,"
    "[SYSTEMTIME<*??>wYear,<*??>wMilliseconds]]";

TEST(KeymakerTable, FirstAndLastMemberATypeGiveOneStartRowAndOneClosingRow) {
    const KeyTable t = build_key_table(kNotification, Variant::kStandard);
    const std::vector<KeyRow> expected = {
        row("     1", "N", "N", "NMDATETIMECHANGE1[NMHDR", "", "Start Type"),
        row("     2", "N", "Y", " hwndFrom", "AS DWORD"),
        row("     3", "N", "Y", " idFrom", "AS DWORD"),
        row("     4", "N", "Y", " code", "AS LONG", "End Type"),
        row("     5", "N", "Y", "dwFlags", "AS DWORD"),
        row("     6", "N", "N", "SYSTEMTIME", "", "Start Type"),
        row("     7", "N", "Y", " wYear", "AS WORD"),
        row("     8", "N", "Y", " wMilliseconds", "AS WORD", "End Sub Type"),
        KeyRow{},  // one row per "[" and per field: the double opener leaves one unused
    };
    EXPECT_EQ(t.rows, expected);
    const std::string k = rebuild_key(t, kNotification);
    EXPECT_EQ(k, without_lt(kNotification));
    EXPECT_EQ(k.substr(0, 25), "[NMDATETIMECHANGE1[NMHDR*");
    EXPECT_EQ(k.substr(k.size() - 2), "]]");
}

TEST(KeymakerTable, NestedStartRowsIndentTheirMembers) {
    const std::string g = "[T<*?>a,[In<!>x,<<-??>Pad1],<#>z]";
    const KeyTable t = build_key_table(g, Variant::kStandard);
    const std::vector<KeyRow> expected = {
        row("     1", "N", "N", "T", "", "Start Type"),
        row("     2", "N", "Y", " a", "AS BYTE"),
        row("     3", "N", "N", " In", "", "Start Sub Type"),
        row("     4", "N", "N", "     x", "AS SINGLE PRECISION"),
        row("     5", "Y", "N", "     Pad1", "AS WORD", "End Sub Type"),
        row("     6", "N", "N", " z", "AS DOUBLE PRECISION", "End Type"),
    };
    EXPECT_EQ(t.rows, expected);
    EXPECT_EQ(rebuild_key(t, g), without_lt(g));
}

TEST(KeymakerTable, ElementTypeTextsAndTheirCodes) {
    const std::string g = "[T<*?>a,<*??>b,<*???>c,<*%>d,<*&>e,<*&&>f,<!>g,<#>h,<##>i,<@>j,<@@>k,<$8>names.1,<$8>names.2]";
    const KeyTable t = build_key_table(g, Variant::kStandard);
    std::vector<std::string> types;
    for (const KeyRow& r : t.rows) types.push_back(r[4]);
    EXPECT_EQ(types, (std::vector<std::string>{"", "AS BYTE", "AS WORD", "AS DWORD", "AS INTEGER", "AS LONG", "AS QUAD",
                                               "AS SINGLE PRECISION", "AS DOUBLE PRECISION", "AS EXTENDED PRECISION",
                                               "AS CURRENCY", "AS EXTENDED CURRENCY", "AS STRING * 8", "AS STRING * 8"}));
    EXPECT_EQ(t.rows[12][3], " names.1");
    EXPECT_EQ(t.rows[13][3], " names.2");
    const std::string k = rebuild_key(t, g);
    EXPECT_EQ(k, without_lt(g));
    EXPECT_NE(k.find("$8>names.1,$8>names.2"), std::string::npos);
}

TEST(KeymakerTable, UnchangedTablesRebuildEveryGeneratedKey) {
    for (const char* file : {"/examples/TestKeyT.Txt", "/timedemo/TimeKeyT.Txt"})
        for (const std::string& g : keys_of(file_lines(std::string(QV_SOURCE_DIR) + file))) {
            EXPECT_EQ(rebuild_key(build_key_table(g, Variant::kStandard), g), without_lt(g));
            std::string spaced = g;
            std::replace(spaced.begin(), spaced.end(), '<', ' ');
            EXPECT_EQ(rebuild_key_test_variant(build_key_table(g, Variant::kTestProgram), g), spaced);
        }
}

TEST(KeymakerTable, HiddenAndBinaryEdits) {
    const std::string g = "[F<*?>a,<<-??>Pad1,<<-?>Pad2,<*&>b]";
    struct Case { std::string hidden, binary, part; };
    const std::vector<Case> cases = {
        {"y", "Y", "-*&>b"},   // Hiden "y": both markers
        {"N", "N", "&>b"},     // Binary "N"
        {" y ", "", "-&>b"},   // blanks are removed; an emptied cell is "N"
        {"YES", "x", "&>b"},
    };
    for (const Case& c : cases) {
        KeyTable t = build_key_table(g, Variant::kStandard);
        ASSERT_EQ(t.rows[4][3], " b");
        t.rows[4][1] = c.hidden;
        t.rows[4][2] = c.binary;
        EXPECT_EQ(rebuild_key(t, g), "[F*?>a,-??>Pad1,-?>Pad2," + c.part + "]") << c.hidden << "/" << c.binary;
    }
    KeyTable t = build_key_table(g, Variant::kStandard);
    t.rows[2][1] = "n";  // a pad shown after all
    EXPECT_EQ(rebuild_key(t, g), "[F*?>a,??>Pad1,-?>Pad2,*&>b]");
}

TEST(KeymakerTable, NegativeIndexesNeitherHideAnElementNorLoseTheirSign) {
    const std::vector<std::string> keys = keys_of({"TYPE T DWORD", "s(-1 TO 0) AS SINGLE", "b(-2 TO -1) AS BYTE", "END TYPE"});
    ASSERT_EQ(keys.size(), 1u);
    const std::string& g = keys[0];
    EXPECT_EQ(g, "[T<!>s.-1,<!>s.0,<*?>b.-2,<*?>b.-1,<<-??>b.0Pad1]");
    const KeyTable t = build_key_table(g, Variant::kStandard);
    EXPECT_EQ(t.rows[1][1], "N");
    EXPECT_EQ(t.rows[1][3], " s.-1");
    EXPECT_EQ(rebuild_key(t, g), without_lt(g));
    EXPECT_EQ(rebuild_key_test_variant(build_key_table(g, Variant::kTestProgram), g),
              "[T !>s.-1, !>s.0, *?>b.-2, *?>b.-1,  -??>b.0Pad1]");
}

TEST(KeymakerTable, TestProgramVariantIndentsWithPlusAndResetsOnlyTheMarkers) {
    const KeyTable standard = build_key_table(kNotification, Variant::kStandard);
    KeyTable t = build_key_table(kNotification, Variant::kTestProgram);
    ASSERT_EQ(t.rows.size(), standard.rows.size());
    for (size_t i = 0; i < t.rows.size(); ++i) {
        std::string name = standard.rows[i][3];
        std::replace(name.begin(), name.end(), ' ', '+');
        EXPECT_EQ(t.rows[i][3], name);
        EXPECT_EQ(t.rows[i][4], standard.rows[i][4]);
    }
    EXPECT_EQ(t.rows[1][3], "+hwndFrom");

    t.rows[1][1] = "y";   // hwndFrom hidden, binary stays
    t.rows[3][2] = "n";   // code not binary
    t.rows[4][1] = " Y";  // blanks make it no "Y" in this variant
    t.rows[6][1] = "Y";
    t.rows[6][2] = "N";
    EXPECT_EQ(rebuild_key_test_variant(t, kNotification),
              "[NMDATETIMECHANGE1[NMHDR *-???>hwndFrom, *???>idFrom, &>code], *???>dwFlags,"
              "[SYSTEMTIME -??>wYear, *??>wMilliseconds]]");
}

TEST(KeymakerKeyFile, PiecesOfA150CharacterKeyEndAtACommaFromPosition65) {
    // "[K", 21 fields of 6 characters (one of 7) and 20 commas, "]".
    std::string key = "[K";
    for (int i = 10; i < 31; ++i) key += "*&>m" + std::to_string(i) + (i < 30 ? "," : "x]");
    ASSERT_EQ(key.size(), 150u);

    const std::vector<std::string> pieces = key_pieces(key);
    ASSERT_GE(pieces.size(), 2u);
    ASSERT_LE(pieces.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        joined += pieces[i];
        if (i + 1 < pieces.size()) {
            EXPECT_GE(pieces[i].size(), 65u);
            EXPECT_EQ(pieces[i].back(), ',');
            EXPECT_EQ(pieces[i].find(',', 64), pieces[i].size() - 1) << "the first comma at or after position 65";
        }
    }
    EXPECT_EQ(joined, key);

    const std::string text = key_file_lines("Cy_Test", key);
    std::string expected = "Cy_Test$ = \"" + pieces[0] + "\"\r\n";
    for (size_t i = 1; i < pieces.size(); ++i) expected += "Cy_Test$ = Cy_Test$ + \"" + pieces[i] + "\"\r\n";
    EXPECT_EQ(text, expected);
}

TEST(KeymakerKeyFile, ShortKeysAndKeysWithoutALateCommaStayOnOneLine) {
    EXPECT_EQ(key_file_lines("F", "[F *?>a]"), "F$ = \"[F *?>a]\"\r\n");
    EXPECT_EQ(key_file_lines("F", "[F<*?>a]"), "F$ = \"[F *?>a]\"\r\n");
    const std::string under100 = "[" + std::string(90, 'a') + ",b]";
    EXPECT_EQ(key_pieces(under100), std::vector<std::string>{under100});
    const std::string early_comma = "[a," + std::string(120, 'b') + "]";
    EXPECT_EQ(key_pieces(early_comma), std::vector<std::string>{early_comma});
    // A second piece needs 65 characters; a shorter rest is the last piece.
    const std::string k = std::string(64, 'a') + "," + std::string(40, 'b') + "," + std::string(10, 'c');
    EXPECT_EQ(key_pieces(k), (std::vector<std::string>{std::string(64, 'a') + ",", std::string(40, 'b') + "," + std::string(10, 'c')}));
}

}  // namespace
