// The insertion exports, the insert decision and the Insert window's buttons, with a scripted
// user at the Insert window.
#include <cfloat>
#include <cstring>
#include <limits>
#include <optional>

#include "library_fixture.h"
#include "core/text_forms.h"
#include "values/insert.h"

namespace qv::test {
namespace {

// extended() keeps just the first 10 bytes of a long double, which is the whole x87 80-bit value
// only when the significand has 64 bits.
static_assert(std::numeric_limits<long double>::digits == 64, "the EXTENDED cases need x87 long double");

using K = ClientKind;

// The object bytes of v in host order, the form in which a numeric client variable reaches the
// insert call.
template <class T>
std::vector<uint8_t> bytes_of(T v) {
    std::vector<uint8_t> b(sizeof(T));
    std::memcpy(b.data(), &v, sizeof(T));
    return b;
}
// Leaves out the padding that follows the 10 value bytes of a long double.
std::vector<uint8_t> extended(long double v) {
    std::vector<uint8_t> b(10);
    std::memcpy(b.data(), &v, 10);
    return b;
}

// A client variable of one of the twelve kinds.
struct Var {
    K kind;
    std::vector<uint8_t> bytes;  // numeric kinds
    std::string text;            // DEBUGIS
};
Var num(K kind, std::vector<uint8_t> b) { return Var{kind, std::move(b), {}}; }
Var str(std::string s) { return Var{K::kS, {}, std::move(s)}; }

// rfind starting at position 0 can only match at the start, so this tests for a prefix.
bool starts_with(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

class InsertTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        qv::flowaccessn(lib);
    }
    // The call; `last` is what it added to the Window Message.
    int32_t insert(Var& v, const std::string& label, std::string options = "") {
        const size_t before = winmsg().size();
        // The variable goes by reference, so whatever the call writes back lands in v.bytes or
        // v.text.
        int32_t r = v.kind == K::kS ? debug_insert_string(lib, options, label, v.text)
                                    : debug_insert(lib, v.kind, options, label, v.bytes);
        // std::min keeps substr from throwing out_of_range if the Window Message got shorter than
        // it was before the call.
        last = winmsg().substr(std::min(before, winmsg().size()));
        return r;
    }
    // The user types `text` and presses "Continue".
    void user_types(std::string text) {
        // The text is captured by value, so the handler stays valid after this method returns.
        ui.on_insert = [text](const ScriptedUi::Insert&) { return std::optional<std::string>(text); };
    }
    void user_closes() {
        // An empty optional is how the scripted window reports a close from the caption.
        ui.on_insert = [](const ScriptedUi::Insert&) { return std::optional<std::string>(); };
    }
    // With no handler, the window acts as "Continue" pressed without an edit: TheTwelveKinds gets
    // a positive result and only a Pre line.
    void user_continues() { ui.on_insert = nullptr; }
    std::string counters(int32_t count) {
        // The master counter is read when this runs, that is after the insert, so it matches what
        // the call just wrote.
        return str_form(count) + " /" + str_form(qv::getmastercounter(lib)) + " ] : ";
    }
    std::string last;
};

// Every kind: the value text, the Pre and Post lines, "Continue" without editing, the
// caption's close and an edit written back.
TEST_F(InsertTest, TheTwelveKinds) {
    struct Case {
        Var var;
        const char* title;
        const char* marker;  // the word of the Pre / Post markers
        int32_t status;
        const char* shown;
        std::string edit;
        std::vector<uint8_t> stored;  // numeric kinds
        std::string stored_text;      // DEBUGIS
    };
    // The whole-number kinds wrap modulo their width: BYTE 300 becomes 300 - 256 = 44, INTEGER
    // 40000 becomes 40000 - 65536 = -25536, WORD 70000 becomes 4464 and DWORD -1 becomes
    // 0xFFFFFFFF. CURRENCY is shown as its integer divided by 10000, so 12345 shows 1.2345, and
    // 1.23456 is stored as 12345.6 rounded to 12346. EXTENDED_Currency uses 100, so -150 shows
    // -1.5 and 2.5E1 stores 2500. A floating kind out of range is stored as its largest finite
    // value with the sign kept.
    const Case cases[] = {
        {num(K::kB, bytes_of<uint8_t>(200)), "DebugIB  (Insert BYTE)", "Byte", 27, " 200", "300", bytes_of<uint8_t>(44), ""},
        {num(K::kC, bytes_of<int64_t>(12345)), "DebugIC  (Insert CURRENCY)", "Currency", 34, " 1.2345", "1.23456",
         bytes_of<int64_t>(12346), ""},
        {num(K::kD, bytes_of<uint32_t>(4000000000u)), "DebugID  (Insert DWORD)", "DWord", 28, " 4000000000", "-1",
         bytes_of<uint32_t>(0xFFFFFFFFu), ""},
        {num(K::kE, extended(-2.5L)), "DebugIE  (Insert EXTENDED_PRECISION)", "ExtPrec", 29, "-2.5", "1e4000",
         extended(1e4000L), ""},
        {num(K::kI, bytes_of<int16_t>(-7)), "DebugII  (Insert INTEGER)", "Integer", 30, "-7", "40000",
         bytes_of<int16_t>(-25536), ""},
        {num(K::kL, bytes_of<int32_t>(12)), "DebugIL  (Insert LONG)", "Long", 31, " 12", "12", bytes_of<int32_t>(12), ""},
        {num(K::kN, bytes_of<float>(0.1f)), "DebugIN  (Insert SINGLE PRECISION)", "Single_Prec", 32, " .1", "1e39",
         bytes_of<float>(FLT_MAX), ""},
        {num(K::kQ, bytes_of<int64_t>(123456789012345678)), "DebugIQ  (Insert QUAD)", "Quad", 33,
         " 1.23456789012346E+17", "&HFF", bytes_of<int64_t>(255), ""},
        {str("abc"), "DebugIS  (Insert DYNAMIC STRING)", "String", 35, "abc", "abc ", {}, "abc "},
        {num(K::kU, bytes_of<double>(1.5)), "DebugIU  (Insert DOUBLE PRECISION)", "Double_Prec", 36, " 1.5", "-1e309",
         bytes_of<double>(-DBL_MAX), ""},
        {num(K::kW, bytes_of<uint16_t>(65535)), "DebugIW  (Insert WORD)", "Word", 37, " 65535", "70000",
         bytes_of<uint16_t>(4464), ""},
        {num(K::kX, bytes_of<int64_t>(-150)), "DebugIX  (Insert EXTENDED_Currency)", "Ext_Currency", 38, "-1.5",
         "2.5E1", bytes_of<int64_t>(2500), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A copy, because the edit step below changes the variable and the next case must start
        // from the original value.
        Var v = c.var;
        const std::string label = std::string("At ") + c.marker;
        const std::string marker = c.marker;
        // The expected Pre line of the n-th call for this label. The window text shows the same
        // value text that this line carries.
        auto pre = [&](int32_t n) { return label + ":[" + marker + ".Pre ] : [" + counters(n) + c.shown + "\r\n\r\n"; };

        user_continues();
        // The three calls share one label, so their results run 1, 2, 3. The result is negative
        // when an edit was written back and positive when it was not.
        ASSERT_EQ(insert(v, label), 1);
        EXPECT_EQ(last, pre(1)) << "only the Pre line";
        ASSERT_FALSE(ui.inserts.empty());
        EXPECT_EQ(ui.inserts.back().title, c.title);
        EXPECT_EQ(ui.inserts.back().text, "Label:" + label);
        EXPECT_EQ(ui.inserts.back().value, c.shown);
        EXPECT_EQ(ui.inserts.back().look.left, 300);
        EXPECT_EQ(ui.inserts.back().look.top, 230);
        // row(gettotflow) is the newest row of the flow table, the one this label's first call
        // made.
        EXPECT_EQ(row(qv::gettotflow(lib)).status, c.status);

        user_closes();
        EXPECT_EQ(insert(v, label), 2);
        EXPECT_EQ(last, pre(2));
        // A close from the caption leaves the variable and writes no Post line.
        EXPECT_EQ(v.bytes, c.var.bytes);
        EXPECT_EQ(v.text, c.var.text);

        user_types(c.edit);
        EXPECT_EQ(insert(v, label), -3);
        // After an edit, the Post line follows the Pre line. It carries the edited text as typed,
        // not as stored: for BYTE it says "300" while the variable holds 44.
        EXPECT_EQ(last, pre(3) + label + ":[" + marker + ".Post] : [" + counters(3) + c.edit + "\r\n\r\n");
        if (c.var.kind == K::kS) {
            EXPECT_EQ(v.text, c.stored_text);
        } else {
            EXPECT_EQ(v.bytes, c.stored);
        }
        // A valid label never reaches the Attention window.
        EXPECT_TRUE(ui.attentions.empty());
    }
}

// How edited texts become values: rounding, wrapping, the range of the floating-point kinds,
// the "&" and exponent forms, control characters, text without a number and long texts.
TEST_F(InsertTest, EditedTextsWrittenBack) {
    // A 10000-digit number: far past every whole-number kind, and past the EXTENDED range, so
    // EXTENDED clamps it to LDBL_MAX.
    const std::string nines(10000, '9');
    struct Case {
        K kind;
        std::string edit;
        std::vector<uint8_t> stored;
    } cases[] = {
        {K::kL, "2.5", bytes_of<int32_t>(2)},
        {K::kL, "3.5", bytes_of<int32_t>(4)},
        {K::kL, "-2.5", bytes_of<int32_t>(-2)},
        {K::kL, "abc", bytes_of<int32_t>(0)},
        {K::kL, "", bytes_of<int32_t>(0)},
        {K::kL, "&B101", bytes_of<int32_t>(5)},
        {K::kL, "&h7fffffff", bytes_of<int32_t>(0x7FFFFFFF)},
        {K::kL, "1.5E2", bytes_of<int32_t>(150)},
        {K::kL, "15d-1", bytes_of<int32_t>(2)},
        {K::kL, "4294967297", bytes_of<int32_t>(1)},
        {K::kL, "\n\t 42\x01", bytes_of<int32_t>(42)},
        {K::kL, "\x01" "42", bytes_of<int32_t>(0)},
        {K::kL, nines, bytes_of<int32_t>(0)},  // the largest number is a multiple of 2^64
        {K::kB, "-1", bytes_of<uint8_t>(255)},
        {K::kB, "255.5", bytes_of<uint8_t>(0)},
        {K::kW, "-32768", bytes_of<uint16_t>(32768)},
        {K::kD, "4294967296", bytes_of<uint32_t>(0)},
        {K::kQ, "1e19", bytes_of<int64_t>(-8446744073709551616)},
        {K::kQ, "-9223372036854775808", bytes_of<int64_t>(std::numeric_limits<int64_t>::min())},
        {K::kC, "1e15", bytes_of<int64_t>(-8446744073709551616)},
        {K::kC, "-0.5", bytes_of<int64_t>(-5000)},
        {K::kX, "&H10", bytes_of<int64_t>(1600)},
        {K::kN, "-1e39", bytes_of<float>(-FLT_MAX)},
        {K::kN, "1e-50", bytes_of<float>(0.0f)},
        {K::kN, "0.1", bytes_of<float>(0.1f)},
        {K::kU, "1e309", bytes_of<double>(DBL_MAX)},
        {K::kU, "0.1", bytes_of<double>(0.1)},
        {K::kE, "0.1", extended(0.1L)},
        {K::kE, "-1e-4940", extended(-1e-4940L)},  // a denormal
        {K::kE, nines, extended(LDBL_MAX)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit.substr(0, 20));
        // The 0x5A fill shows up when a write-back is missing. The variable takes its width from
        // the expected bytes.
        Var v = num(c.kind, std::vector<uint8_t>(c.stored.size(), 0x5A));
        user_types(c.edit);
        const int32_t r = insert(v, "Edits");
        EXPECT_LT(r, 0);
        EXPECT_EQ(v.bytes, c.stored);
        // The Post line repeats the edit as typed, whatever number it became.
        EXPECT_NE(last.find("] : " + c.edit + "\r\n"), std::string::npos) << "the Post line holds the text as typed";
    }
    // A string takes any text as it is.
    Var s = str("old");
    // std::string(1, '\0') puts a NUL in the middle, which a string literal would end at. The
    // control characters, the NUL and the length all have to come back unchanged.
    const std::string typed = "\x01\t\r\n" + nines + std::string(1, '\0') + "end";
    user_types(typed);
    EXPECT_LT(insert(s, "Edits"), 0);
    EXPECT_EQ(s.text, typed);
}

TEST_F(InsertTest, ValueTextsOfUnusualValues) {
    struct Case {
        Var var;
        std::string shown;
    } cases[] = {
        {num(K::kQ, bytes_of<int64_t>(std::numeric_limits<int64_t>::min())), "-9.22337203685478E+18"},
        {num(K::kC, bytes_of<int64_t>(1)), " .0001"},
        {num(K::kX, bytes_of<int64_t>(-1)), "-.01"},
        {num(K::kN, bytes_of<float>(16777217.0f)), " 1.677722E+07"},
        {num(K::kE, extended(1e300L * 1e300L)), " 1E+600"},
        {num(K::kE, extended(-0.0L)), " 0"},
        {str(""), ""},
        {str(std::string("a\0b", 3)), std::string("a\0b", 3)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Var v = c.var;
        // No handler is set, so the window continues without an edit and the result is positive.
        EXPECT_GT(insert(v, "Shown"), 0);
        ASSERT_FALSE(ui.inserts.empty());
        EXPECT_EQ(ui.inserts.back().value, c.shown);
        EXPECT_NE(last.find("] : " + c.shown + "\r\n"), std::string::npos);
    }
}

// Unedited, a 64-bit value shown rounded to 15 digits is not written back.
TEST_F(InsertTest, ContinueWithoutEditingKeepsEveryBit) {
    // This value has 19 digits but is shown with 15, so writing the shown text back would change
    // it.
    Var q = num(K::kQ, bytes_of<int64_t>(1234567890123456789));
    Var e = num(K::kE, {0x01, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F});  // an unnormal
    // The two calls share the label "Keep", so the second one counts 2.
    EXPECT_EQ(insert(q, "Keep"), 1);
    EXPECT_EQ(insert(e, "Keep"), 2);
    EXPECT_EQ(q.bytes, bytes_of<int64_t>(1234567890123456789));
    EXPECT_EQ(e.bytes, (std::vector<uint8_t>{0x01, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F}));
}

// The edit the user confirmed is written back even when window output is off for the call.
TEST_F(InsertTest, WriteBackWithoutWindowOutput) {
    Var v = num(K::kL, bytes_of<int32_t>(1));
    user_types("77");
    // "-S" keeps this call's window output off: last stays empty, yet the result is still negative
    // and the edit is stored.
    EXPECT_EQ(insert(v, "Quiet", "-S"), -1);
    EXPECT_EQ(last, "");
    EXPECT_EQ(v.bytes, bytes_of<int32_t>(77));
}

// Whether the Insert window opens: the row's "<Put Att/Ins" setting, then "+I"/"-I", then the
// insert switch. Without a window the result is 0, only the Pre line is written and both
// watchdog countdowns go down; after a window the master countdown is reloaded.
TEST_F(InsertTest, InsertDecision) {
    struct Case {
        const char* row_setting;  // column 10 of the flow table
        bool switch_on;
        const char* options;
        bool opens;
    } cases[] = {
        {"", true, "", true},      {"", true, "-I", false},  {"", false, "", false},   {"", false, "+I", true},
        {"", true, "+I", true},    {"ON", true, "-I", true}, {"ON", false, "", true},  {"OFF", true, "+I", false},
        {"OFF", true, "", false},  {"", true, "+W", true},   {"", false, "+W", false},
    };
    Var v = num(K::kW, bytes_of<uint16_t>(9));
    user_types("10");
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row_setting) + (c.switch_on ? " EY " : " EN ") + c.options);
        const std::string label = "Decision " + std::to_string(++i);
        // The row has to exist before settabflow can find it by label. It also makes the insert
        // this label's second call, hence counters(2).
        debugl("-W", label, "");  // makes the row
        OwnedStringArray t(1, 1, 0, 12);
        t.set(1, 2, label);
        t.set(1, 4, "1");
        t.set(1, 10, c.row_setting);
        qv::settabflow(lib, t);
        c.switch_on ? qv::debugey(lib) : qv::debugen(lib);
        // Sets the master watchdog to 40. A call without a window leaves 39, and a call with one
        // reloads it to 40.
        qv::debugdy(lib, variant_i32(40));
        const int32_t row_dog = row(qv::gettotflow(lib)).dog_countdown;
        const size_t windows = ui.inserts.size();
        // Reset on each pass, because a case that opens the window stores 10.
        v.bytes = bytes_of<uint16_t>(9);
        const int32_t r = insert(v, label, c.options);
        EXPECT_EQ(ui.inserts.size() - windows, c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(r, -2);
            EXPECT_EQ(v.bytes, bytes_of<uint16_t>(10));
            EXPECT_EQ(qv::getmasterdog(lib), 40);
            EXPECT_EQ(row(qv::gettotflow(lib)).dog_countdown, row_dog);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(v.bytes, bytes_of<uint16_t>(9));
            EXPECT_EQ(last, label + ":[Word.Pre ] : [" + counters(2) + " 9\r\n\r\n");
            EXPECT_EQ(qv::getmasterdog(lib), 39);
            EXPECT_EQ(row(qv::gettotflow(lib)).dog_countdown, row_dog - 1);
        }
        EXPECT_TRUE(ui.attentions.empty()) << "the insert decision never stops at the Attention window";
    }
}

TEST_F(InsertTest, WatchdogsAndTheFlowAccessRequest) {
    Var v = num(K::kL, bytes_of<int32_t>(0));
    // With the master watchdog at 3, three calls without a window count it down to 0. That shows
    // the flow table once, captioned "Master WatchDog", and the watchdog is back at 3 afterwards.
    qv::debugdy(lib, variant_i32(3));
    for (int i = 0; i < 3; ++i) insert(v, "Dog", "-I");
    ASSERT_EQ(ui.lists.size(), 1u);
    EXPECT_TRUE(starts_with(ui.lists[0].caption, "Table Flow(Master WatchDog)     Master[Counter= 3 : WatchDog= 0]"))
        << ui.lists[0].caption;
    EXPECT_EQ(qv::getmasterdog(lib), 3);

    // The label's own watchdog, armed with 2.
    OwnedStringArray t(1, 1, 0, 12);
    t.set(1, 2, "Dog");
    t.set(1, 4, "3");
    // Column 11 arms this label's own watchdog with 2. The first of the two calls below leaves it
    // short of zero; the second shows the "Specific WatchDog" table and reloads it to 2.
    t.set(1, 11, "2");
    qv::settabflow(lib, t);
    // A master value of 50 stays clear of zero for the rest of the test, so only the label's own
    // watchdog can show a table.
    qv::debugdy(lib, variant_i32(50));
    insert(v, "Dog", "-I");
    EXPECT_EQ(ui.lists.size(), 1u);
    insert(v, "Dog", "-I");
    ASSERT_EQ(ui.lists.size(), 2u);
    EXPECT_TRUE(starts_with(ui.lists[1].caption, "Table Flow(Specific WatchDog)"));
    EXPECT_EQ(row(1).dog_countdown, 2);

    // "Table Flow" in the Flow Access window: the table opens before the Insert window.
    lib.events().on_flow_access_table();
    bool table_first = false;
    ui.on_insert = [&](const ScriptedUi::Insert&) {
        // True only if the FlowAccess table, the third list, was shown before this window opened.
        table_first = ui.lists.size() == 3;
        return std::optional<std::string>("5");
    };
    // The sixth call with label "Dog", negative because 5 was written back.
    EXPECT_EQ(insert(v, "Dog"), -6);
    ASSERT_EQ(ui.lists.size(), 3u);
    EXPECT_TRUE(starts_with(ui.lists[2].caption, "Table Flow(FlowAccess)"));
    EXPECT_TRUE(table_first);
    EXPECT_EQ(v.bytes, bytes_of<int32_t>(5));
}

TEST_F(InsertTest, FirstCallOfTheProcessOpensFlowAccess) {
    // A new Library on the same scripted UI. After first_call_init, its first insert opens the
    // Flow Access window once and leaves that window's state at 2.
    Library fresh(ui);
    fresh.first_call_init();
    Var v = num(K::kB, bytes_of<uint8_t>(1));
    std::string opts;
    EXPECT_EQ(debug_insert(fresh, K::kB, opts, "First", v.bytes), 1);
    EXPECT_EQ(ui.flow_access_opened, 1);
    EXPECT_EQ(fresh.windows().flow_access_state, 2);
}

TEST_F(InsertTest, FlowTableButtonOfTheInsertWindowIsGuarded) {
    int nested = 0;
    ui.on_insert = [&](const ScriptedUi::Insert&) {
        // Set inside the insert handler, so it runs only for the tables the Insert window's button
        // opens.
        ui.on_list = [&](VirtualList&, ScriptedUi::ListShown&) {
            ++nested;
            // A click while the table is still shown opens nothing, so nested stays 1.
            lib.events().on_insert_flow_table();  // a second click while the table is shown
        };
        lib.events().on_insert_flow_table();
        ui.on_list = nullptr;
        lib.events().on_insert_flow_table();  // once the table is closed, the button works again
        return std::optional<std::string>("8");
    };
    Var v = num(K::kI, bytes_of<int16_t>(1));
    EXPECT_EQ(insert(v, "Table"), -1);
    EXPECT_EQ(nested, 1);
    // Two tables: the first click and the click made after the table closed.
    ASSERT_EQ(ui.lists.size(), 2u);
    EXPECT_TRUE(starts_with(ui.lists[0].caption, "Table Flow(VariableInsert)     Master[Counter="));
    EXPECT_EQ(v.bytes, bytes_of<int16_t>(8));
}

// Blank, empty labels: the error line under the kind's own error label, the post-call
// decision (which stops for the error), result 0, the variable untouched.
TEST_F(InsertTest, EmptyLabelOfEveryKind) {
    // The letters follow ClientKind's order, so K(i) is the kind of letter i.
    const char letters[] = "BIWDLQNUECXS";  // the kinds in their order, the string last
    const int32_t statuses[] = {27, 30, 37, 28, 31, 33, 32, 36, 29, 34, 38, 35};  // DEBUGIB's 27 ...
    for (int i = 0; i < 12; ++i) {
        const std::string letter(1, letters[i]);
        SCOPED_TRACE("DEBUGI" + letter);
        const K kind = K(i);
        const std::string err = "DebugI" + letter + "_err_label";
        for (const char* label : {"", "   "}) {
            // A numeric variable of exactly the kind's width, filled with 0x11, so any change
            // shows.
            Var v = kind == K::kS ? str("keep") : num(kind, std::vector<uint8_t>(client_kind(kind).width, 0x11));
            const Var before = v;
            const size_t stops = ui.attentions.size(), windows = ui.inserts.size();
            EXPECT_EQ(insert(v, label), 0);
            EXPECT_EQ(last, err + ":[error]: Must be different of  ( NULL   or   only Space )\r\n");
            ASSERT_EQ(ui.attentions.size(), stops + 1);
            EXPECT_EQ(ui.attentions.back().title, "DebugI" + letter + " Attention error");
            EXPECT_EQ(ui.attentions.back().text, "Label:" + err);
            EXPECT_EQ(ui.inserts.size(), windows);
            const FlowRecord& r = row(lib.flow().find(err));
            // An empty-label error row gets the kind's own status plus 30: DEBUGIB's 27 becomes
            // 57.
            EXPECT_EQ(r.status, statuses[i] + 30);
            EXPECT_EQ(r.attention & 0x800010u, 0x800010u);
            EXPECT_EQ(r.state & 0x10u, 0x10u);
            EXPECT_EQ(v.bytes, before.bytes);
            EXPECT_EQ(v.text, before.text);
        }
    }
}

TEST_F(InsertTest, NoVariableIsRefused) {
    std::string opts;
    std::vector<uint8_t> short_var(2);
    // An empty variable, or one of 2 bytes where LONG takes 4, is turned away before any flow row
    // exists, so gettotflow stays 0.
    EXPECT_EQ(debug_insert(lib, K::kL, opts, "None", {}), 0);
    EXPECT_EQ(debug_insert(lib, K::kL, opts, "None", short_var), 0);
    EXPECT_EQ(debug_insert(lib, K::kS, opts, "None", {}), 0);
    EXPECT_EQ(qv::gettotflow(lib), 0);
    EXPECT_TRUE(ui.inserts.empty());
}

TEST_F(InsertTest, InsertWindowThatCannotOpen) {
    // A zero handle from the UI makes the Insert window fail to open. The call then shows a
    // message box, keeps the variable, writes only the Pre line and returns 0.
    ui.insert_handle = 0;
    Var v = num(K::kL, bytes_of<int32_t>(3));
    user_types("4");
    EXPECT_EQ(insert(v, "No window"), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Error to open WindoInsert");
    EXPECT_EQ(ui.boxes[0].title, "PowerBASIC");
    EXPECT_EQ(v.bytes, bytes_of<int32_t>(3));
    EXPECT_EQ(last, "No window:[Long.Pre ] : [" + counters(1) + " 3\r\n\r\n");
    // WINDOINSERT fails the same way, returns 0 and shows a second box.
    EXPECT_EQ(qv::windo_insert(lib, "t", "T"), 0);
    EXPECT_EQ(ui.boxes.size(), 2u);
}

// WINDOINSERT edits the insert value text; closing from the caption leaves it.
TEST_F(InsertTest, WindoInsertEditsTheInsertValueText) {
    lib.windows().insert_value = "before";
    user_types("after");
    // On success WINDOINSERT returns the window's handle, and insert_handle is 0 again once it
    // returns.
    EXPECT_EQ(qv::windo_insert(lib, "Text", "Title"), ui.insert_handle);
    EXPECT_EQ(lib.windows().insert_value, "after");
    // The window opened with the old text. "Continue" stored the typed text in insert_value.
    EXPECT_EQ(ui.inserts.back().value, "before");
    EXPECT_EQ(ui.inserts.back().title, "Title");
    EXPECT_EQ(lib.windows().insert_handle, 0);
    user_closes();
    EXPECT_EQ(qv::windo_insert(lib, "Text", "Title"), ui.insert_handle);
    EXPECT_EQ(lib.windows().insert_value, "after");
}

// WINDOINSERT shows the value text the latest insert call left: as the user edited it, or as
// the call read it when its window stayed shut.
TEST_F(InsertTest, WindoInsertShowsTheLatestInsertValue) {
    Var v = num(K::kL, bytes_of<int32_t>(3));
    user_types("7");
    EXPECT_EQ(insert(v, "Edited"), -1);
    user_continues();
    EXPECT_EQ(qv::windo_insert(lib, "Text", "Title"), ui.insert_handle);
    // The latest call's edit, "7", is what the window shows.
    EXPECT_EQ(ui.inserts.back().value, "7");
    Var w = num(K::kL, bytes_of<int32_t>(9));
    EXPECT_EQ(insert(w, "Shut", "-I"), 0);
    EXPECT_EQ(qv::windo_insert(lib, "Text", "Title"), ui.insert_handle);
    // A call whose window stayed shut ("-I") leaves the value text it read: " 9", with its leading
    // space.
    EXPECT_EQ(ui.inserts.back().value, " 9");
}

// A trace call of the client while the Insert window is open (its window procedures still run)
// cannot swap the value of the window that is waiting.
TEST_F(InsertTest, AnInsertCallWhileTheWindowIsOpen) {
    Var outer = num(K::kL, bytes_of<int32_t>(1));
    Var inner = num(K::kL, bytes_of<int32_t>(2));
    int32_t inner_result = 0;
    ui.on_insert = [&](const ScriptedUi::Insert& shown) -> std::optional<std::string> {
        // The inner window answers " 3". The outer one makes the inner call and is then closed.
        if (shown.text == "Label:Inner") return std::string(" 3");
        inner_result = insert(inner, "Inner");
        return std::nullopt;  // the outer window is closed from its caption
    };
    EXPECT_EQ(insert(outer, "Outer"), 1);
    // The inner call is the first for its label and wrote 3 back, so it returns -1. The outer one,
    // closed from its caption, returns 1 and keeps 1.
    EXPECT_EQ(inner_result, -1);
    EXPECT_EQ(outer.bytes, bytes_of<int32_t>(1));
    EXPECT_EQ(inner.bytes, bytes_of<int32_t>(3));
}

TEST_F(InsertTest, OptionsComeBackRewritten) {
    Var v = num(K::kB, bytes_of<uint8_t>(1));
    // The options go by reference and come back with blanks removed and letters upper-cased. The
    // "-I" here keeps the window shut, so the result is 0.
    std::string opts = " -i  +s ";
    EXPECT_EQ(debug_insert(lib, K::kB, opts, "Opts", v.bytes), 0);
    EXPECT_EQ(opts, "-I+S");
}

}  // namespace
}  // namespace qv::test
