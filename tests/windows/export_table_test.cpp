// The export table as clients see it: QUORVALE.INC (PowerBASIC clients), the C++ client kit
// and the quorvale.def written from the export table must agree with what QUORVALE.DLL exports,
// name by name and in the bytes of arguments each export removes from the stack.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../native/pb_declarations.h"
#include "files.h"
#include "harness.h"
#include "quorvale_client.h"

namespace {

using qvf::read_file;
using namespace qvdecl;

// Names in the export directory of a loaded module.
std::set<std::string> exported_names(HMODULE m) {
    auto* base = reinterpret_cast<const BYTE*>(m);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::set<std::string> out;
    if (!dir.VirtualAddress) return out;
    auto* exp = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto* names = reinterpret_cast<const DWORD*>(base + exp->AddressOfNames);
    for (DWORD i = 0; i < exp->NumberOfNames; ++i) out.insert(reinterpret_cast<const char*>(base + names[i]));
    return out;
}

const std::string kSource = QV_SOURCE_DIR;

class ExportTable : public ::testing::Test {
protected:
    void SetUp() override {
        inc_text = read_file(kSource + "\\library\\kit\\QUORVALE.INC");
        def_text = read_file(QV_DEF_FILE);
        ASSERT_FALSE(inc_text.empty()) << "cannot read QUORVALE.INC under " << kSource;
        ASSERT_FALSE(def_text.empty()) << "cannot read " << QV_DEF_FILE;
        inc = parse_inc(inc_text);
        for (const DefExport& e : parse_def(def_text)) def[e.name] = e.arg_bytes;
        dll = GetModuleHandleA("QUORVALE.DLL");
        ASSERT_TRUE(dll) << "QUORVALE.DLL is not loaded";
    }
    std::string inc_text, def_text;
    std::vector<Declaration> inc;
    std::map<std::string, int> def;
    HMODULE dll = nullptr;
};

TEST_F(ExportTable, IncludeFileAndDefinitionFileNameTheSameExports) {
    ASSERT_FALSE(inc.empty());
    std::set<std::string> inc_names, def_names;
    for (const Declaration& d : inc) inc_names.insert(d.alias);
    for (const auto& [name, bytes] : def) def_names.insert(name);
    for (const std::string& n : inc_names) EXPECT_TRUE(def_names.count(n)) << n << " is declared but not in quorvale.def";
    for (const std::string& n : def_names) EXPECT_TRUE(inc_names.count(n)) << n << " is in quorvale.def but not declared";
    EXPECT_EQ(inc_names.size(), inc.size()) << "an export is declared twice";
}

TEST_F(ExportTable, EveryDeclarationIsExportedWithItsArgumentSize) {
    for (const Declaration& d : inc) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(upper(d.lib), "QUORVALE.DLL");
        EXPECT_EQ(d.alias, upper(d.name)) << "alias is the upper-case name";
        EXPECT_TRUE(GetProcAddress(dll, d.alias.c_str())) << d.alias << " is not exported";
        auto it = def.find(d.alias);
        if (it != def.end()) {
            EXPECT_EQ(d.arg_bytes, it->second) << "argument bytes of " << d.alias;
        }
    }
}

TEST_F(ExportTable, DllExportsExactlyTheUndecoratedNames) {
    std::set<std::string> names = exported_names(dll);
    std::set<std::string> expected;
    for (const auto& [name, bytes] : def) expected.insert(name);
    EXPECT_EQ(names, expected);
}

// Taking the address of an imported function may give the program's import thunk, a
// "jmp [import address table slot]"; follow it to the function.
const void* follow_thunk(const void* f) {
    auto* code = static_cast<const uint8_t*>(f);
    if (code[0] == 0xFF && code[1] == 0x25) {
        const void* const* slot;
        std::memcpy(&slot, code + 2, 4);
        return *slot;
    }
    return f;
}

// Each kit declaration links through the import library by its decorated name (so its argument
// bytes match quorvale.def) and binds to the export of the same name.
TEST_F(ExportTable, KitDeclarationsBindToTheExports) {
    struct Entry { const char* name; const void* address; };
    // Every row of the export table, by the kit's declaration of the same name.
    const Entry kit[] = {
#define QV_KIT_ENTRY(name, ...) {#name, reinterpret_cast<const void*>(&name)},
        QV_EXPORTS(QV_KIT_ENTRY, QV_KIT_ENTRY, QV_KIT_ENTRY)
#undef QV_KIT_ENTRY
    };
    std::set<std::string> declared;
    for (const Declaration& d : inc) declared.insert(d.alias);
    for (const Entry& e : kit) {
        EXPECT_EQ(reinterpret_cast<const void*>(GetProcAddress(dll, e.name)), follow_thunk(e.address)) << e.name;
        EXPECT_TRUE(declared.count(e.name)) << e.name << " is in the kit but not in QUORVALE.INC";
    }
    EXPECT_EQ(std::size(kit), declared.size()) << "the kit and QUORVALE.INC declare different exports";
}

}  // namespace

// ---- the kit's values as the library reads them -------------------------------------------

namespace {

using namespace qvkit;

TEST(KitValues, DescriptorLayoutOfATwoDimensionalStringArray) {
    StringArray a({{-3, 10}, {0, 4}});  // (-3 TO 10, 0 TO 4)
    const auto* raw = reinterpret_cast<const uint8_t*>(a.desc());
    auto word = [&](size_t off) { int32_t v; std::memcpy(&v, raw + off, 4); return v; };
    EXPECT_EQ(uint32_t(word(0)), reinterpret_cast<uintptr_t>(a.bytes()));
    EXPECT_EQ(raw[4] & 0x04, 0x04);
    EXPECT_EQ(raw[5], 1);
    EXPECT_EQ(raw[6], 0x2E);
    EXPECT_EQ(raw[7], 2);
    EXPECT_EQ(word(8), 14 * 5);
    EXPECT_EQ(word(12), 14 * 5 * 4);
    EXPECT_EQ(word(20), 4);
    EXPECT_EQ(word(24), -3);
    EXPECT_EQ(word(28), 10);
    EXPECT_EQ(word(32), 14);  // stride of dimension 2
    EXPECT_EQ(word(36), 0);
    EXPECT_EQ(word(40), 4);
    // First subscript fastest: (s1, s2) lies at (s1 - L1) + N1 * (s2 - L2).
    a.set({-2, 1}, "x");
    EXPECT_EQ(a.texts()[1 + 14 * 1], "x");
}

TEST(KitValues, StringsKeepBytesAndLength) {
    DynStr s(std::string("a\0b\r\n", 5));
    EXPECT_EQ(s.byte_len(), 5u);
    uint32_t prefix;
    std::memcpy(&prefix, s.handle() - 4, 4);
    EXPECT_EQ(prefix, 5u);
    EXPECT_EQ(s.str(), std::string("a\0b\r\n", 5));
    EXPECT_EQ(DynStr("").handle(), nullptr);
    EXPECT_NE(DynStr::zero_length().handle(), nullptr);
}

TEST(KitValues, ExtendedAndCurrencyElements) {
    ExtendedArray e({{1, 2}});
    e.set({2}, PbExtended::from(-2.5L));
    EXPECT_EQ(e.element_size(), 10u);
    EXPECT_EQ(e.get({2}).value(), -2.5L);
    EXPECT_EQ(pb_currency(1.23456L), 12346);
    EXPECT_EQ(pb_currencyx(-0.5L), -50);
}

// The harness drives a modal window of the library: SEEMESSAGEBOX waits for its OK button.
TEST(Harness, PersonPressesOkOfTheLibrarysMessageBox) {
    DynStr text("Harness check text"), title("Harness check");
    std::string seen;
    int32_t r = qvh::with_person(
        [&] {
            HWND box = qvh::must_find("Harness check");
            if (!box) return;
            seen = qvh::window_text(box);
            qvh::click_button(box, "OK");
            EXPECT_TRUE(qvh::wait_gone(box));
        },
        [&] { return SEEMESSAGEBOX(text.ref(), title.ref()); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(seen, "Harness check");
}

}  // namespace
