// MAKEKEYT end to end on the port double: opening failures, errors in the file and their
// report, the requested TYPE, the key table, the key file and the returned key.
#include "keymaker/maker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "keymaker/generator.h"
#include "keymaker/reader.h"
#include "scripted_maker_port.h"

namespace {

using namespace qv::keymaker;
using qv::test::crlf_file;
using qv::test::ScriptedMakerPort;

std::string source_file(const std::string& path) {
    std::ifstream f(std::string(QV_SOURCE_DIR) + path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class MakeKeyT : public ::testing::Test {
protected:
    std::string run(const std::string& file, std::string& type_name, Variant v = Variant::kStandard) {
        return make_key_t(port, file, type_name, v);
    }
    ScriptedMakerPort port;
};

TEST_F(MakeKeyT, CyTestFromTheExampleFile) {
    port.files["TestKeyT.Txt"] = source_file("/examples/TestKeyT.Txt");
    std::string name = "CY_TEST";
    const std::string key = run("TestKeyT.Txt", name);

    const std::vector<std::string> lines = split_lines(port.files["TestKeyT.Txt"]);
    const ReadResult r = read_declarations(lines);
    ASSERT_FALSE(r.error);
    std::string expected = generate_keys(r.decl, lines).keys[2];
    expected.erase(std::remove(expected.begin(), expected.end(), '<'), expected.end());
    EXPECT_EQ(key, expected);
    EXPECT_EQ(key.substr(0, 16), "[Cy_Test*&>Ca,[C");
    EXPECT_EQ(name, "CY_TEST");
    ASSERT_EQ(port.tables.size(), 1u);
    EXPECT_EQ(port.tables[0].rows[0][3], "Cy_Test");
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_TRUE(port.reports.empty());
    EXPECT_EQ(port.writes, std::vector<std::string>{"TestKeyT.Txt.MKT"});
    const std::string mkt = port.files["TestKeyT.Txt.MKT"];
    EXPECT_EQ(mkt.substr(0, 12), "Cy_Test$ = \"");
    std::string joined;  // the pieces, in order, make the key
    for (const std::string& line : split_lines(mkt)) {
        const size_t q = line.find('"');
        joined += line.substr(q + 1, line.size() - q - 2);
    }
    EXPECT_EQ(joined, key);
}

TEST_F(MakeKeyT, TypeNameIsFoundWithoutBlanksInAnyCaseAndHandedBack) {
    port.files["TimeKeyT.Txt"] = source_file("/timedemo/TimeKeyT.Txt");
    std::string name = " nmdatetime change1 ";
    const std::string key = run("TimeKeyT.Txt", name);
    EXPECT_EQ(name, "NMDATETIMECHANGE1");
    EXPECT_EQ(key.substr(0, 25), "[NMDATETIMECHANGE1[NMHDR*");
    EXPECT_EQ(key.substr(key.size() - 2), "]]");
    EXPECT_EQ(port.files["TimeKeyT.Txt.MKT"].substr(0, 24), "NMDATETIMECHANGE1$ = \"[N");
}

TEST_F(MakeKeyT, TheUsersEditsReachTheKeyAndTheKeyFile) {
    port.files["f.bas"] = crlf_file({"TYPE F DWORD", "a AS BYTE", "x AS LONG", "END TYPE"});
    port.on_table = [](KeyTable& t) {
        ASSERT_EQ(t.rows[4][3], " x");
        t.rows[4][1] = "y";
        t.rows[1][2] = "N";
    };
    std::string name = "f";
    EXPECT_EQ(run("f.bas", name), "[F?>a,-??>Pad1,-?>Pad2,-*&>x]");
    EXPECT_EQ(port.files["f.bas.MKT"], "F$ = \"[F?>a,-??>Pad1,-?>Pad2,-*&>x]\"\r\n");
}

TEST_F(MakeKeyT, TestProgramVariantKeepsTheGeneratedKeyAndResetsMarkers) {
    port.files["f.bas"] = crlf_file({"TYPE F DWORD", "a AS BYTE", "x AS LONG", "END TYPE"});
    port.on_table = [](KeyTable& t) {
        EXPECT_EQ(t.rows[1][3], "+a");
        t.rows[4][1] = "y";
        t.rows[2][1] = " Y";  // not a "Y" for this variant
    };
    std::string name = "F";
    const std::string key = run("f.bas", name, Variant::kTestProgram);
    EXPECT_EQ(key, "[F *?>a,  ??>Pad1,  -?>Pad2, *-&>x]");
    EXPECT_EQ(port.files["f.bas.MKT"], "F$ = \"" + key + "\"\r\n");
}

TEST_F(MakeKeyT, MissingFileShowsItsBoxAndReadsNothing) {
    std::string name = " cy_test";
    EXPECT_EQ(run("Nowhere.Txt", name), "");
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, "Not exist file:\r\nNowhere.Txt");
    EXPECT_EQ(port.boxes[0].caption, "MakeKeyT");
    EXPECT_TRUE(port.reads.empty());
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(name, " cy_test");
}

TEST_F(MakeKeyT, UnreadableFileShowsThePlatformsDescription) {
    port.unreadable.insert("locked.Txt");
    std::string name = "X";
    EXPECT_EQ(run("locked.Txt", name), "");
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, "Error on open file:\r\nlocked.Txt\r\nType Error:\r\nAccess is denied. (error 5)");
    EXPECT_EQ(port.boxes[0].caption, "MakeKeyT");
    EXPECT_TRUE(port.writes.empty());
}

TEST_F(MakeKeyT, AnErrorShowsTheLinesUpToItAndReportsIt) {
    port.files["bad.Txt"] = crlf_file({"' bad", "TYPE A", "x AS B", "END TYPE", "' after"});
    std::string name = "a";
    EXPECT_EQ(run("bad.Txt", name), "");
    EXPECT_EQ(name, "a") << "the caller's type name changes only after a successful read";
    ASSERT_EQ(port.shown_lines.size(), 1u);
    EXPECT_EQ(port.shown_lines[0], (std::vector<std::string>{"' bad\r\n", "TYPE A\r\n", "x AS B\r\n", "", ""}));
    ASSERT_EQ(port.reports.size(), 1u);
    EXPECT_EQ(port.reports[0].label, "MakeKeyT_err_in_file");
    EXPECT_EQ(port.reports[0].values,
              (std::vector<std::string>{"Error in the file:     ", "bad.Txt\r\n", "Error type:\r\n",
                                        "Reference to Type XXX not definite: \r\nx AS B"}));
    EXPECT_TRUE(port.tables.empty());
    EXPECT_TRUE(port.writes.empty());
}

TEST_F(MakeKeyT, ErrorsAfterTheLastLineShowEveryLine) {
    for (const auto& [lines, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"' only", ""}, "No members"},
             {{}, "No members"},
             {{"TYPE A", "x AS LONG"}, "Sequence error:  TYPE/END TYPE\r\nx AS LONG"}}) {
        ScriptedMakerPort p;
        p.files["f"] = crlf_file(lines);
        std::string name = "A";
        EXPECT_EQ(make_key_t(p, "f", name), "");
        ASSERT_EQ(p.shown_lines.size(), 1u);
        std::vector<std::string> all;
        for (const auto& l : lines) all.push_back(l + "\r\n");
        EXPECT_EQ(p.shown_lines[0], all);
        ASSERT_EQ(p.reports.size(), 1u);
        EXPECT_EQ(p.reports[0].values.back(), message);
    }
}

TEST_F(MakeKeyT, AFileThatCannotBeOpenedAgainForTheReportShowsTheNumber) {
    port.files["bad.Txt"] = crlf_file({"junk"});
    port.reads_before_failure = 1;
    port.error_text = "The process cannot access the file.";
    port.error_number = 32;
    std::string name = "A";
    EXPECT_EQ(run("bad.Txt", name), "");
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text,
              "Error on open file:\r\nbad.Txt\r\nType Error:\r\nThe process cannot access the file.\r\nnumber error: 32");
    EXPECT_TRUE(port.shown_lines.empty());
    EXPECT_TRUE(port.reports.empty());
}

TEST_F(MakeKeyT, MissingTypeIsReportedAndWritesNoKeyFile) {
    port.files["f"] = crlf_file({"TYPE A", "x AS LONG", "END TYPE"});
    std::string name = "b b";
    EXPECT_EQ(run("f", name), "");
    EXPECT_EQ(name, "BB");
    ASSERT_EQ(port.reports.size(), 1u);
    EXPECT_EQ(port.reports[0].label, "MakeKeyT_err_no_type");
    EXPECT_EQ(port.reports[0].values, (std::vector<std::string>{"Error: do not exist Type: ", "BB", " in file ", "f"}));
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(port.tables.empty());
}

TEST_F(MakeKeyT, EmptyTypeNameWritesEveryKeyAndReturnsNothing) {
    port.files["f"] = crlf_file({"TYPE A", "x AS LONG", "END TYPE", "TYPE B WORD", "y AS BYTE", "a AS A", "END TYPE"});
    std::string name = "   ";
    EXPECT_EQ(run("f", name), "");
    EXPECT_EQ(name, "");
    EXPECT_TRUE(port.tables.empty());
    const std::string bar = std::string(75, '=') + "\r\n";
    EXPECT_EQ(port.files["f.MKT"], "A$ = \"[A *&>x]\"\r\n" + bar + "B$ = \"[B *?>y,  -?>Pad1,[A *&>x]]\"\r\n" + bar);
}

TEST_F(MakeKeyT, AKeyFileThatCannotBeWrittenStillGivesTheKey) {
    port.files["f"] = crlf_file({"TYPE A", "x AS LONG", "END TYPE"});
    port.unwritable.insert("f.MKT");
    std::string name = "A";
    EXPECT_EQ(run("f", name), "[A*&>x]");
    EXPECT_TRUE(port.boxes.empty());
}

TEST_F(MakeKeyT, CarelessInputNeverCrashesAndAlwaysAnswers) {
    std::string binary;
    for (int i = 0; i < 512; ++i) binary += char(i * 37);
    const std::vector<std::string> texts = {
        binary,
        std::string(100000, 'x') + "\r\n",
        crlf_file({"TYPE A", "TYPE B DWORD FILL", "x AS LONG"}),
        crlf_file({"TYPE A", "a(1 TO 2147483647) AS BYTE", "END TYPE"}),
        "TYPE A\r\nx AS LONG\r\nEND TYPE",  // no line end at the end
    };
    for (const std::string& text : texts) {
        ScriptedMakerPort p;
        p.files["f"] = text;
        std::string name = "A";
        const std::string key = make_key_t(p, "f", name);
        EXPECT_EQ(key.empty(), p.reports.size() == 1) << "an empty result comes with its report";
    }
}

}  // namespace
