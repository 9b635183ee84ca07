// The user's guide shows only what the real DLL writes: every block of docs/guide.md marked
// "<!-- example: NAME SOURCE -->" is compared with what the example NAME writes when it runs
// through the kit, each example in a fresh process (so its counters start at 1, as in a
// program of its own) in a fresh directory with nobody at the screen. SOURCE says what the
// block shows: "window" the Window Message, "log" the log file (both without the review lines
// of the unattended run and without empty lines), "window-all" the Window Message with its
// review lines, "returns" what the calls return (as the example's PowerBASIC text assigns
// it), "stdout" what MakeKeyT.exe prints for the declarations of the block marked
// "<!-- declarations: FILE -->" before it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console_program.h"
#include "files.h"
#include "person.h"
#include "quorvale_client.h"

namespace {

using namespace qvkit;
using qvf::lines_of;
using qvf::read_file;
using qvf::write_file;

const char* const kExampleVariable = "QV_GUIDE_EXAMPLE";

std::string str_form(long long n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

// The memory the DEBUGM and DEBUGT examples show lies at a fixed address, so that the guide
// can show their address lines.
uint8_t* fixed_memory() {
    static uint8_t* block = [] {
        void* at = VirtualAlloc(reinterpret_cast<void*>(0x30000000), 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        // Taken already: anywhere else, and the block then shows another address than the guide.
        if (!at) at = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        return static_cast<uint8_t*>(at);
    }();
    return block;
}

int32_t debugl(const std::string& options, const std::string& label, const std::string& message) {
    DynStr o(options), l(label), m(message);
    return DEBUGL(o.ref(), l.ref(), m.ref());
}

using Returns = std::vector<std::string>;

// ---- the examples: each does what the guide's PowerBASIC text does -------------------------

Returns first_program() {
    int32_t total = 0;
    DEBUGFY();
    for (int32_t i = 1; i <= 3; ++i) {
        total += i;
        debugl("-W", "Loop", "i =" + str_form(i) + "  total =" + str_form(total));
    }
    debugl("", "Done", "total =" + str_form(total));
    return {};
}

Returns debugl_calls() {
    Returns r;
    r.push_back("r = " + std::to_string(debugl("-W", "Start", "Hello")));
    r.push_back("r = " + std::to_string(debugl("-W", "Start", "Hello again")));
    r.push_back("r = " + std::to_string(debugl("", "   ", "no label")));
    return r;
}

Returns options_rewritten() {
    DynStr o("+s -w"), l("Opt"), m("options in upper case, blanks removed");
    DEBUGL(o.ref(), l.ref(), m.ref());
    return {"o = " + o.str()};
}

Returns long_message() {
    debugl("-W", "Long", std::string(60, 'a') + std::string(60, 'b') + std::string(60, 'c'));
    return {};
}

Returns putwinmsg_lines() {
    StringArray lines = StringArray::from_lines({"First line of my own\r\n", "Second line\r\n"});
    int32_t count = 2;
    PUTWINMSG(lines.desc(), &count);
    return {};
}

Returns putfilelog_lines() {
    DEBUGFY();
    StringArray lines = StringArray::from_lines({"Run of 12 December\r\n", "Input file: DATA.TXT\r\n"});
    int32_t count = 2;
    PUTFILELOG(lines.desc(), &count);
    debugl("-W-S", "Read", "412 records");
    return {};
}

Returns tradhex_calls() {
    DynStr t(std::string("A\r\nB"));
    const std::string a = take_str(TRADHEX(t.ref(), nullptr, nullptr));
    DynStr u("AB CD");
    const std::string b = take_str(TRADHEX(u.ref(), DynStr("65;66").release(), DynStr("[;]").release()));
    return {"a = " + a, "b = " + b};
}

int32_t debugv(const std::string& options, const std::string& label, const std::string& value) {
    DynStr o(options), l(label);
    return DEBUGV(o.ref(), l.ref(), Variant::ansi(value).release(), Variant::empty().release(),
                  Variant::empty().release(), Variant::empty().release(), Variant::empty().release(),
                  Variant::empty().release());
}

Returns switch_calls() {
    Returns r;
    r.push_back("n = " + std::to_string(DEBUGSN()));
    debugv("-W", "Quiet", "not in the window");
    debugl("-W", "Said", "DEBUGL always writes to the window");
    r.push_back("n = " + std::to_string(DEBUGSY()));
    debugv("-W", "Loud", "in the window");
    r.push_back("n = " + std::to_string(GETMASTERCOUNTER()));
    return r;
}

Returns watchdog_calls() {
    Returns r;
    r.push_back("old = " + std::to_string(DEBUGDY(Variant::i32(20).release())));
    debugl("-W", "Step", "one call without a stop");
    r.push_back("left = " + std::to_string(GETMASTERDOG()));
    r.push_back("left = " + std::to_string(DEBUGDN()));
    return r;
}

Returns log_stack() {
    Returns r;
    DEBUGFY();
    debugl("-W", "Main", "into Quorvale_Log.Txt");
    r.push_back("f = " + take_str(DEBUGFB(DynStr("Import_Log.Txt").release())));
    debugl("-W", "Import", "into Import_Log.Txt");
    r.push_back("f = " + take_str(DEBUGFT()));
    debugl("-W", "Main", "into Quorvale_Log.Txt again");
    return r;
}

Returns flow_table_row() {
    for (int i = 0; i < 3; ++i) debugl("-W", "Loop", "pass");
    DynStr o("-W"), l("Check");
    DEBUGC(o.ref(), l.ref(), Variant::i32(5).release(), Variant::ansi(">").release(), Variant::i32(3).release());
    StringArray table({{1, 5}, {0, 12}});
    int32_t mode = 0;
    Returns r;
    const int32_t n = GETTABFLOW(table.desc(), &mode);
    r.push_back("n = " + std::to_string(n) + "   mode = " + std::to_string(mode));
    for (int32_t row = 1; row <= 2; ++row) {
        std::string line;
        for (int32_t col = 1; col <= 12; ++col) line += take_str(TRADHEX(&table.handle({row, col}), nullptr, nullptr)) + "|";
        r.push_back(line);
    }
    return r;
}

Returns settabflow_call() {
    debugl("-W", "Loop", "shown");
    StringArray t({{1, 1}, {0, 12}});
    t.set({1, 2}, "Loop");
    t.set({1, 9}, "off");
    Returns r;
    r.push_back("r = " + std::to_string(SETTABFLOW(t.desc())));
    debugl("-W", "Loop", "not shown any more");
    debugl("-W", "Other", "shown");
    r.push_back("n = " + std::to_string(GETTOTFLOW()));
    return r;
}

Returns debugc_calls() {
    Returns r;
    auto debugc = [](const std::string& label, VARIANT x, VARIANT op, VARIANT y) {
        DynStr o(""), l(label);
        return DEBUGC(o.ref(), l.ref(), x, op, y);
    };
    r.push_back("r = " + std::to_string(debugc("L", Variant::i32(10).release(), Variant::ansi("  >").release(),
                                               Variant::i32(20).release())));
    r.push_back("r = " + std::to_string(debugc("S", Variant::ansi("A87654321").release(), Variant::ansi("<").release(),
                                               Variant::ansi("BBBBBBBBBB").release())));
    for (int i = 1; i <= 4; ++i)
        r.push_back("r = " + std::to_string(debugc("Every", Variant::i32(2).release(), Variant::ansi("<").release(),
                                                   Variant::empty().release())));
    return r;
}

Returns debugm_call() {
    uint8_t* buf = fixed_memory();
    const std::string text = "Quorvale, memory dump: 40 bytes of text.";
    std::memcpy(buf, text.data(), text.size());
    DynStr o("-W"), l("Buf");
    int32_t length = int32_t(text.size());
    return {"r = " + std::to_string(DEBUGM(o.ref(), l.ref(), uint32_t(reinterpret_cast<uintptr_t>(buf)), &length))};
}

Returns debugv_call() {
    DynStr o("-W"), l("R");
    const int32_t r = DEBUGV(o.ref(), l.ref(), Variant::ansi("Outcome= ").release(), Variant::dbl(-1).release(),
                             Variant::ansi("rate").release(), Variant::dbl(0.125).release(), Variant::empty().release(),
                             Variant::empty().release());
    return {"r = " + std::to_string(r)};
}

Returns debugil_call() {
    int32_t count = 12;
    DynStr o("");
    const int32_t r = DEBUGIL(o.ref(), DynStr("Count").release(), &count);
    DynStr s("Hello");
    const int32_t t = DEBUGIS(o.ref(), DynStr("Name").release(), s.ref());
    return {"r = " + std::to_string(r), "t = " + std::to_string(t)};
}

Returns array_dumps() {
    LongArray a({{1, 6}});
    for (int32_t i = 1; i <= 6; ++i) a.set({i}, i * 10);
    DynStr o("-W");
    DEBUGAL(o.ref(), DynStr("Whole").release(), a.desc(), Variant::empty().release());
    DEBUGAL(o.ref(), DynStr("Part").release(), a.desc(), Variant::ansi("2:3").release());
    DoubleArray m({{1, 2}, {1, 3}});
    for (int32_t i = 1; i <= 2; ++i)
        for (int32_t k = 1; k <= 3; ++k) m.set({i, k}, i + k / 10.0);
    DEBUGAU(o.ref(), DynStr("Matrix").release(), m.desc(), Variant::empty().release());
    return {};
}

Returns string_array_dump() {
    StringArray s({{0, 2}});
    s.set({0}, "alpha");
    s.set({1}, "beta");
    DynStr o("-W");
    DEBUGAS(o.ref(), DynStr("Names").release(), s.desc(), Variant::empty().release());
    return {};
}

Returns type_dump() {
    // TYPE Item DWORD: id AS LONG, flags AS WORD, price AS CUR, tag AS STRING * 6 (24 bytes)
    uint8_t* it = fixed_memory() + 0x100;
    std::memset(it, 0, 24);
    const int32_t id = 4711;
    const uint16_t flags = 5;
    const int64_t price = pb_currency(12.5);
    std::memcpy(it, &id, 4);
    std::memcpy(it + 4, &flags, 2);
    std::memcpy(it + 8, &price, 8);
    std::memcpy(it + 16, "Bolt  ", 6);
    DynStr o("-W"), l("Item"), key("[Item*&>id,*??>flags,-??>Pad1,@>price,$6>tag,-??>Pad1]");
    int32_t size = 24;
    return {"r = " + std::to_string(DEBUGT(o.ref(), l.ref(), uint32_t(reinterpret_cast<uintptr_t>(it)), &size, key.ref()))};
}

Returns type_dump_error() {
    uint8_t* it = fixed_memory() + 0x100;
    DynStr o("-W"), l("Item"), key("[Item *&>id, *??>flags, -??>Pad1, @>price, $6>tag, -??>Pad1]");
    int32_t size = 20;
    const int32_t r = DEBUGT(o.ref(), l.ref(), uint32_t(reinterpret_cast<uintptr_t>(it)), &size, key.ref());
    return {"r = " + std::to_string(r), "key = " + key.str()};
}

Returns unattended_stops() {
    debugl("", "Start", "Hello");
    int32_t count = 12;
    DynStr o("");
    DEBUGIL(o.ref(), DynStr("Count").release(), &count);
    return {};
}

const std::map<std::string, std::function<Returns()>>& examples() {
    static const std::map<std::string, std::function<Returns()>> all = {
        {"first-program", first_program},  {"debugl", debugl_calls},
        {"options", options_rewritten},    {"long-message", long_message},
        {"putwinmsg", putwinmsg_lines},    {"putfilelog", putfilelog_lines},
        {"tradhex", tradhex_calls},        {"switches", switch_calls},
        {"watchdog", watchdog_calls},      {"log-stack", log_stack},
        {"flow-table", flow_table_row},    {"settabflow", settabflow_call},
        {"debugc", debugc_calls},
        {"debugm", debugm_call},           {"debugv", debugv_call},
        {"insert", debugil_call},          {"arrays", array_dumps},
        {"string-array", string_array_dump}, {"debugt", type_dump},
        {"debugt-error", type_dump_error}, {"unattended", unattended_stops},
    };
    return all;
}

// MakeKeyT.exe runs on a declaration block of the guide: the example's name gives the TYPE.
const std::map<std::string, std::string> kKeyExamples = {{"makekeyt-item", "Item"}};

// ---- the guide's blocks ----------------------------------------------------------------

struct Block {
    std::string name, source, file;  // file: the declarations block before it (stdout blocks)
    std::vector<std::string> lines;
};

std::string guide_path() { return std::string(QV_SOURCE_DIR) + "\\docs\\guide.md"; }

struct Guide {
    std::vector<Block> examples;
    std::map<std::string, std::vector<std::string>> declarations;  // file name -> its lines
};

// The fenced block that follows line i (its lines, without the fences); i ends after it.
std::vector<std::string> fenced_block(const std::vector<std::string>& lines, size_t& i) {
    std::vector<std::string> block;
    while (i < lines.size() && lines[i].rfind("```", 0) != 0) ++i;
    for (++i; i < lines.size() && lines[i].rfind("```", 0) != 0; ++i) block.push_back(lines[i]);
    return block;
}

Guide read_guide() {
    Guide g;
    const std::vector<std::string> lines = lines_of(read_file(guide_path()));
    std::string last_file;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("<!-- example: ", 0) == 0) {
            Block b;
            const std::string marker = line.substr(14, line.find(" -->") - 14);
            b.name = marker.substr(0, marker.find(' '));
            b.source = marker.substr(marker.find(' ') + 1);
            b.file = last_file;
            ++i;
            b.lines = fenced_block(lines, i);
            g.examples.push_back(b);
        } else if (line.rfind("<!-- declarations: ", 0) == 0) {
            last_file = line.substr(19, line.find(" -->") - 19);
            ++i;
            g.declarations[last_file] = fenced_block(lines, i);
        }
    }
    return g;
}

bool is_review_line(const std::string& line) { return line.rfind("Unattended:[", 0) == 0; }

std::vector<std::string> kept(const std::string& text, bool reviews) {
    std::vector<std::string> out;
    for (const std::string& line : lines_of(text))
        if (!line.empty() && (reviews || !is_review_line(line))) out.push_back(line);
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// ---- the example in a process of its own ----------------------------------------------

TEST(GuideExample, RunsInAProcessOfItsOwn) {
    const char* name = std::getenv(kExampleVariable);
    if (!name) GTEST_SKIP() << "runs only when the guide's test starts it for one example";
    const auto found = examples().find(name);
    ASSERT_NE(found, examples().end()) << name;
    const Returns returns = found->second();
    std::string text;
    for (const std::string& r : returns) text += r + "\r\n";
    write_file("returns.txt", text);
    write_file("window.txt", qvh::window_message_text());
}

// What the example wrote, in the source the block names.
std::vector<std::string> shown(const Block& b, const Guide& guide) {
    const std::string dir = "ex_" + b.name;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir, ignored);
    write_file(dir + "\\Quorvale.Cfg", "Unattended,1\r\n");
    if (b.source == "stdout") {
        const auto type = kKeyExamples.find(b.name);
        if (type == kKeyExamples.end() || !guide.declarations.count(b.file)) {
            ADD_FAILURE() << b.name << ": no TYPE or declarations for it";
            return {};
        }
        std::string decl;
        for (const std::string& l : guide.declarations.at(b.file)) decl += l + "\r\n";
        write_file(dir + "\\" + b.file, decl);
        const qvc::ConsoleRun run = qvc::run_console(qvc::bin_dir() + "\\MakeKeyT.exe", {b.file, type->second}, dir);
        EXPECT_EQ(run.exit_code, 0) << run.err << run.failure;
        return kept(run.out, true);
    }
    SetEnvironmentVariableA(kExampleVariable, b.name.c_str());
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const qvc::ConsoleRun run = qvc::run_console(self, {"--gtest_filter=GuideExample.RunsInAProcessOfItsOwn"}, dir);
    SetEnvironmentVariableA(kExampleVariable, nullptr);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.failure;
    if (b.source == "window") return kept(read_file(dir + "\\window.txt"), false);
    if (b.source == "window-all") return kept(read_file(dir + "\\window.txt"), true);
    if (b.source == "log") return kept(read_file(dir + "\\Quorvale_Log.Txt"), false);
    if (b.source == "returns") return kept(read_file(dir + "\\returns.txt"), true);
    if (b.source.rfind("file ", 0) == 0) return kept(read_file(dir + "\\" + b.source.substr(5)), false);
    ADD_FAILURE() << b.name << ": unknown source " << b.source;
    return {};
}

TEST(Guide, EveryExampleShowsWhatTheDllWrites) {
    if (std::getenv(kExampleVariable)) GTEST_SKIP();
    const Guide guide = read_guide();
    ASSERT_GE(guide.examples.size(), 20u) << guide_path();
    std::map<std::string, int> used;
    for (const Block& b : guide.examples) {
        ++used[b.name];
        const std::vector<std::string> got = shown(b, guide);
        // What each example wrote, for writing a new example's block.
        write_file("actual_" + b.name + "_" + b.source.substr(0, b.source.find(' ')) + ".txt", joined(got));
        EXPECT_EQ(joined(b.lines), joined(got)) << "example " << b.name << " (" << b.source << ")";
    }
    // Every example is in the guide (a renamed block would otherwise go untested).
    for (const auto& e : examples()) EXPECT_TRUE(used.count(e.first)) << "example " << e.first << " is not in the guide";
    for (const auto& e : kKeyExamples) EXPECT_TRUE(used.count(e.first)) << "example " << e.first << " is not in the guide";
}

}  // namespace
