// MAKEKEYT as a client program carries it: linked from the key maker, working through
// QUORVALE.DLL's PUTWINMSG, DEBUGV and DEBUGVIRTLISTCTRL. A person answers the "Make Key T"
// list window and the "MakeKeyT" message box.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "client_steps.h"
#include "harness.h"
#include "keymaker/generator.h"
#include "keymaker/reader.h"
#include "keymaker/win32/makekeyt.h"
#include "quorvale_client.h"

using Maker = qv::keymaker::Variant;

// The program's export, as each client program defines it with its own variant.
extern "C" __declspec(dllexport) pb_str __stdcall MAKEKEYT(pb_str* file_name, pb_str* type_name) {
    // Forwards both string handles to the maker with the standard variant, so the tests call it as
    // a client program would; the maker may rewrite the type string it is handed.
    return qv::keymaker::win32::makekeyt(file_name, type_name, Maker::kStandard);
}

namespace {

using qvf::read_file;
using qvf::write_file;

using namespace qvkit;
using namespace qvs;

// The declaration file of the example program, copied into the working directory.
void copy_example_file() {
    const std::string source = std::string(QV_SOURCE_DIR) + "\\examples\\TestKeyT.Txt";
    // FALSE lets the copy replace a file left by an earlier test; the old key file is then deleted
    // so every check reads the one this call writes.
    ASSERT_TRUE(CopyFileA(source.c_str(), "TestKeyT.Txt", FALSE)) << source;
    DeleteFileA("TestKeyT.Txt.MKT");
}

// The key the maker gives for a TYPE of a file when the user changes nothing.
std::string unchanged_key(const std::string& file, size_t type) {
    // Runs the same reader and generator the maker uses, so the expected key follows the example
    // file rather than a copied literal. A read error gives "(error)", which cannot equal a real
    // key.
    const std::vector<std::string> lines = qv::keymaker::split_lines(read_file(file));
    const qv::keymaker::ReadResult r = qv::keymaker::read_declarations(lines);
    if (r.error) return "(error)";
    // type is a position in the generated keys, counted from 0; at() throws when the file has
    // fewer keys.
    std::string k = qv::keymaker::generate_keys(r.decl, lines).keys.at(type);
    // The generated keys carry '<' marks that the returned key lacks, so they are stripped before
    // comparing.
    k.erase(std::remove(k.begin(), k.end(), '<'), k.end());
    return k;
}

// What the person saw in the key table: rows is the list's item count, and first_rows keeps the
// cells of at most the first three rows.
struct ListSeen {
    std::string caption;
    std::vector<std::string> headers;
    int rows = 0;
    std::vector<std::string> first_rows[3];
};

// The person reads the key table, optionally marks row 2 (Ca) hidden through its input box,
// and closes the window with Esc.
void answer_key_table(ListSeen& seen, bool hide_ca) {
    // Matched by prefix, since the caption goes on with blanks and "Esc=End".
    HWND w = qvh::must_find("Make Key T", qvh::Match::Prefix);
    if (!w) return;
    seen.caption = qvh::window_text(w);
    HWND lv = qvh::child_by_class(w, "SysListView32");
    if (!lv) {
        ADD_FAILURE() << "no list in the key table";
        return;
    }
    // Headers and rows are read before any edit, so they show the table as the maker filled it.
    for (int c = 0; c < qvh::lv_column_count(lv); ++c) seen.headers.push_back(qvh::lv_column_text(lv, c));
    seen.rows = qvh::lv_count(lv);
    for (int r = 0; r < 3 && r < seen.rows; ++r)
        for (const std::string& cell : qvh::lv_row(lv, r)) seen.first_rows[r].push_back(cell);
    // Row 1, column 1 is Ca's hidden marker; the double-click opens an input box whose caption
    // starts with "Row:", and control 101 of that box takes the new value.
    if (hide_ca) {
        qvh::lv_double_click(lv, 1, 1);
        if (HWND box = qvh::must_find("Row:", qvh::Match::Prefix)) {
            qvh::set_text(box, 101, "y");
            qvh::click_button(box, "OK");
            EXPECT_TRUE(qvh::wait_gone(box));
            // Waits until the list shows "y", so Esc cannot end the table before the edit has
            // landed.
            eventually([&] { return qvh::lv_text(lv, 1, 1) == "y"; });
        }
    }
    // Esc goes to the list itself; the library's loop turns it into its dialog command.
    press_key(lv, VK_ESCAPE);
    EXPECT_TRUE(qvh::wait_gone(w)) << "Esc closes the key table";
}

// A client program registers the common controls when it starts, before its first list.
class MakeKeyT : public ::testing::Test {
protected:
    // Runs once for the whole suite, before the first test opens a list.
    static void SetUpTestSuite() { INITCOMCTL32(256); }
};

TEST_F(MakeKeyT, CyTestKeyComesBackAfterEscAndGoesToTheKeyFile) {
    copy_example_file();
    // The trailing blank and the lower case check that the type name is normalised.
    DynStr file("TestKeyT.Txt"), type("cy_test ");
    ListSeen seen;
    const std::string key = take_str(qvh::with_person([&] { answer_key_table(seen, false); },
                                                     [&] { return MAKEKEYT(file.ref(), type.ref()); }));

    EXPECT_EQ(seen.caption, "Make Key T" + std::string(20, ' ') + "Esc=End");
    ASSERT_EQ(seen.headers.size(), 6u);
    EXPECT_EQ(seen.headers[0], "Seq." + std::string(5, ' '));
    EXPECT_EQ(seen.headers[1].substr(0, 11), "<Hiden(Y/N)");
    EXPECT_EQ(seen.headers[5].substr(0, 15), "Start Stop Type");
    // Column 2 of a TYPE's start row reads N and of a field reads Y, as the first two rows show.
    EXPECT_EQ(seen.first_rows[0], (std::vector<std::string>{"     1", "N", "N", "Cy_Test", "", "Start Type"}));
    EXPECT_EQ(seen.first_rows[1], (std::vector<std::string>{"     2", "N", "Y", " Ca", "AS LONG", ""}));

    const std::string expected = unchanged_key("TestKeyT.Txt", 2);
    EXPECT_EQ(key, expected);
    EXPECT_EQ(key.substr(0, 14), "[Cy_Test*&>Ca,");
    EXPECT_EQ(type.str(), "CY_TEST") << "the type name comes back without blanks in upper case";

    const std::string mkt = read_file("TestKeyT.Txt.MKT");
    EXPECT_EQ(mkt.substr(0, 12), "Cy_Test$ = \"");
    std::string joined;
    std::istringstream lines(mkt);
    for (std::string line; std::getline(lines, line);) {
        // getline splits at '\n' only, so every line must still end in '\r'.
        ASSERT_EQ(line.back(), '\r');
        const size_t q = line.find('"');
        // Takes the text between the first quote and the closing quote before '\r': for `Cy_Test$
        // = "ab"\r`, q is 11, the size is 16, so substr(12, 2) gives "ab".
        joined += line.substr(q + 1, line.size() - q - 3);
    }
    EXPECT_EQ(joined, key);
}

TEST_F(MakeKeyT, TestProgramVariantTakesTheEditedHiddenMarker) {
    copy_example_file();
    DynStr file("TestKeyT.Txt"), type("CY_TEST");
    ListSeen seen;
    const std::string key = take_str(qvh::with_person(
        [&] { answer_key_table(seen, true); },
        [&] { return qv::keymaker::win32::makekeyt(file.ref(), type.ref(), Maker::kTestProgram); }));
    ASSERT_GE(seen.first_rows[1].size(), 4u);
    // The edited marker shows as "+" before the field name, and the test variant then writes "*-"
    // and a blank after the TYPE name.
    EXPECT_EQ(seen.first_rows[1][3], "+Ca");
    EXPECT_EQ(key.substr(0, 16), "[Cy_Test *-&>Ca,");
    EXPECT_EQ(read_file("TestKeyT.Txt.MKT").substr(0, 28), "Cy_Test$ = \"[Cy_Test *-&>Ca,");
}

TEST_F(MakeKeyT, MissingFileShowsTheMakeKeyTBoxAndGivesTheEmptyString) {
    DynStr file("NoSuchFile.Txt"), type("CY_TEST");
    std::string box_text;
    pb_str result = qvh::with_person(
        [&] {
            HWND box = qvh::must_find("MakeKeyT");
            if (!box) return;
            // Reads the message box's static text, so the check covers its wording and its CR LF
            // line break.
            if (HWND text = GetDlgItem(box, 0xFFFF)) box_text = qvh::get_text(text);
            qvh::click_button(box, "OK");
            EXPECT_TRUE(qvh::wait_gone(box));
        },
        [&] { return MAKEKEYT(file.ref(), type.ref()); });
    // A null result is the empty string handed back when no key was made.
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(box_text, "Not exist file:\r\nNoSuchFile.Txt");
    EXPECT_EQ(type.str(), "CY_TEST");
}

TEST_F(MakeKeyT, AnErrorInTheFileShowsItsLinesAndTheReport) {
    write_file("Bad.Txt", "' before\r\nTYPE A DWORD\r\nx AS Later\r\nEND TYPE\r\n' after\r\n");
    DeleteFileA("Bad.Txt.MKT");
    DynStr file("Bad.Txt"), type(" a");
    pb_str result = call_without_windows([&] { return MAKEKEYT(file.ref(), type.ref()); });
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(type.str(), " a") << "the type name changes only after a successful read";
    EXPECT_EQ(GetFileAttributesA("Bad.Txt.MKT"), INVALID_FILE_ATTRIBUTES) << "no key file after an error";

    const std::string text = qvh::window_message_text();
    const size_t lines = text.find("' before\r\nTYPE A DWORD\r\nx AS Later\r\n");
    EXPECT_NE(lines, std::string::npos) << text;
    // The Window Message lists the file only up to the faulty line, then the report.
    EXPECT_EQ(text.find("' after"), std::string::npos) << "lines after the error are not shown";
    const size_t report = text.find("MakeKeyT_err_in_file: [ 1 /");
    ASSERT_NE(report, std::string::npos) << text;
    EXPECT_GT(report, lines);
    EXPECT_NE(text.find("Error in the file:     :Bad.Txt\r\n:Error type:\r\n:", report), std::string::npos) << text;
    EXPECT_NE(text.find("Reference to Type XXX not definite: \r\nx AS Later:", report), std::string::npos) << text;
}

}  // namespace
