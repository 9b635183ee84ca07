// The export table against the two lists written outside it: QUORVALE.INC, the declarations
// PowerBASIC programs include, and the module-definition file the build writes from the table.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "arrays/numeric_dump.h"
#include "core/export_entry.h"
#include "pb_declarations.h"
#include "values/insert.h"

namespace {

using namespace qvdecl;
using qv::ExportEntry;
using qv::ExportKind;
using qv::kExportTable;

// Reads the whole file in binary mode so CR LF line ends reach the parsers unchanged. A file that
// cannot be opened gives an empty string, which each caller rejects with ASSERT_FALSE(empty()).
std::string read_text(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The check runs both ways: each declaration must match a table row with the same argument bytes,
// and each table row must be declared. QV_SOURCE_DIR is the root the include file is found from.
TEST(ExportTable, EveryDeclarationOfTheIncludeFileIsARowWithItsArgumentBytes) {
    const std::vector<Declaration> inc = parse_inc(read_text(std::string(QV_SOURCE_DIR) + "/library/kit/QUORVALE.INC"));
    ASSERT_FALSE(inc.empty()) << "cannot read QUORVALE.INC";
    std::map<std::string, int> table;
    // The map keeps one entry per name, so a name repeated in the table collapses here. Comparing
    // sizes at the end detects that.
    for (const ExportEntry& e : kExportTable) table[std::string(e.name)] = e.arg_bytes;
    std::set<std::string> declared;
    for (const Declaration& d : inc) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(upper(d.lib), "QUORVALE.DLL");
        EXPECT_EQ(d.alias, upper(d.name)) << "alias is the upper-case name";
        // insert returns false in .second when the alias was already seen, so a second declaration
        // of the same alias fails here.
        EXPECT_TRUE(declared.insert(d.alias).second) << "declared twice";
        auto it = table.find(d.alias);
        if (it == table.end()) {
            ADD_FAILURE() << d.alias << " is declared but not in the export table";
            // Skips the byte check, since there is no row to compare against.
            continue;
        }
        EXPECT_EQ(d.arg_bytes, it->second) << "argument bytes of " << d.alias;
    }
    for (const auto& [name, bytes] : table) EXPECT_TRUE(declared.count(name)) << name << " is not declared in QUORVALE.INC";
    EXPECT_EQ(table.size(), kExportTable.size()) << "an export is in the table twice";
}

// The definition file must follow the table index by index. Its first line must be the LIBRARY
// header.
TEST(ExportTable, WrittenDefinitionFileListsExactlyTheTableInItsOrder) {
    const std::string text = read_text(QV_DEF_FILE);
    ASSERT_FALSE(text.empty()) << "cannot read " << QV_DEF_FILE;
    EXPECT_EQ(lines_of(text).at(0), "LIBRARY QUORVALE.DLL");
    const std::vector<DefExport> def = parse_def(text);
    // An ASSERT, not an EXPECT, so that def[i] and kExportTable[i] stay in range in the loop.
    ASSERT_EQ(def.size(), kExportTable.size());
    for (size_t i = 0; i < def.size(); ++i) {
        EXPECT_EQ(def[i].name, kExportTable[i].name) << "entry " << i;
        EXPECT_EQ(def[i].arg_bytes, kExportTable[i].arg_bytes) << def[i].name;
    }
}

// The table's texts, against the facts the callers of the library rely on.
TEST(ExportTable, DebugRowsCarryTheirLabelsAndTitles) {
    // The expected texts for one debug row. A row's name need not match its labels: DEBUGAC
    // carries the DebugAR texts.
    struct Case {
        const char* name;
        int32_t status;
        const char* error_label;
        const char* head;
        const char* error_title;
        const char* wait_title;
    };
    const Case cases[] = {
        {"DEBUGL", 26, "DebugL_err_label", "Label: ", "DebugL(Label) Attention error", "DebugL Attention wait"},
        {"DEBUGC", 40, "DebugC_err_label", "Label: ", "DebugC(Label) Attention error", "DebugC Attention wait"},
        {"DEBUGM", 23, "DebugM_err_label", "Label:", "DebugM Attention error", "DebugM Attention wait"},
        {"DEBUGIL", 31, "DebugIL_err_label", "Label:", "DebugIL Attention error", "DebugIL  (Insert LONG)"},
        {"DEBUGAC", 18, "DebugAR_err_label", "Label:", "DebugAR Attention error", "DebugAR Attention wait"},
        {"DEBUGAS", 19, "DebugAS_err_label", "Label:", "DebugAS Attention error", "DebugAS Attention wait"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExportEntry* e = qv::find_export(c.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, ExportKind::kDebug);
        EXPECT_EQ(e->status, c.status);
        EXPECT_EQ(e->error_label, c.error_label);
        EXPECT_EQ(e->head, c.head);
        EXPECT_EQ(e->error_title, c.error_title);
        EXPECT_EQ(e->wait_title, c.wait_title);
    }
    // Each row of the table is checked. Rows that are not debug rows must have an empty label, an
    // empty wait title and status 0. Debug rows need the fixed suffixes, a label error other than
    // kNone, and a positive status.
    for (const ExportEntry& e : kExportTable) {
        SCOPED_TRACE(std::string(e.name));
        if (e.kind != ExportKind::kDebug) {
            EXPECT_TRUE(e.error_label.empty() && e.wait_title.empty() && e.status == 0);
            continue;
        }
        EXPECT_TRUE(e.error_label.ends_with("_err_label"));
        EXPECT_TRUE(e.error_title.ends_with(" Attention error"));
        EXPECT_NE(e.label_error, qv::LabelError::kNone);
        EXPECT_GT(e.status, 0);
    }
}

// The families the library finds by kind: every kind of the array dumps and of the insertion
// exports has its row, and no other row belongs to the two families.
TEST(ExportTable, EveryKindFindsItsRow) {
    // Collects the names that array_export and insert_export return for each client kind. A size
    // of 24 means the kinds give 24 distinct names.
    std::set<std::string_view> found;
    for (const qv::ClientKindInfo& k : qv::kClientKinds) {
        const std::string letter(1, k.letter);
        EXPECT_EQ(qv::array_export(k.kind).name, "DEBUGA" + letter);
        EXPECT_EQ(qv::insert_export(k.kind).name, "DEBUGI" + letter);
        found.insert(qv::array_export(k.kind).name);
        found.insert(qv::insert_export(k.kind).name);
    }
    for (const ExportEntry& e : kExportTable) {
        // A family member is a seven-character name, that is "DEBUGA" or "DEBUGI" plus one letter.
        // Each one must be one of the names collected above.
        const bool family = e.name.size() == 7 && (e.name.starts_with("DEBUGA") || e.name.starts_with("DEBUGI"));
        if (family) EXPECT_TRUE(found.count(e.name)) << e.name << " has no kind";
    }
    EXPECT_EQ(found.size(), 12u + 12u);
    // An unknown kind letter gives an entry with an empty name rather than a failure.
    EXPECT_EQ(qv::export_entry("DEBUGA", 'Z').name, "");
}

// The parser itself, on the forms the include file uses.
TEST(IncludeParser, CountsArgumentBytes) {
    // Worked counts: in A, the by-reference STRING, the array and the BYVAL LONG give 4 each, so
    // 12. In B, an OPTIONAL BYVAL VARIANT gives 16. In C, empty parentheses give 0. In D, the
    // BYVAL DOUBLE (8) and the BYVAL STRING (4), continued over a "_" line, give 12.
    std::vector<Declaration> d = parse_inc(
        "' comment\r\n"
        "DECLARE FUNCTION A LIB \"X.DLL\" ALIAS \"A\" (Opt AS STRING, L() AS STRING, BYVAL n AS LONG) AS LONG\r\n"
        "DECLARE FUNCTION B LIB \"X.DLL\" ALIAS \"B\" (OPTIONAL BYVAL v AS VARIANT) AS LONG ' trailing\r\n"
        "DECLARE SUB C LIB \"X.DLL\" ALIAS \"C\" ()\r\n"
        "DECLARE FUNCTION D LIB \"X.DLL\" ALIAS \"D\" (BYVAL d AS DOUBLE, _\r\n"
        "    BYVAL s AS STRING) AS EXT\r\n");
    // The comment line yields no declaration, and the trailing "' trailing" does not spoil B. The
    // continued D counts as one declaration, so there are four.
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].arg_bytes, 12);
    EXPECT_EQ(d[1].arg_bytes, 16);
    EXPECT_EQ(d[2].arg_bytes, 0);
    EXPECT_EQ(d[3].arg_bytes, 12);
    EXPECT_EQ(d[3].alias, "D");
}


}  // namespace
