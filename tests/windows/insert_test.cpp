// The Insert window as a person at the screen meets it: the variable's value in the edit box,
// a new value typed and confirmed with "Continue" or Enter, the caption's close keeping the
// old value, "Flow Table" while the client waits, and the insertion exports at the boundary.
//
// The library's state is process-wide: run the file as a whole, in declaration order.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client_steps.h"
#include "harness.h"
#include "quorvale_client.h"

namespace {

using namespace qvkit;
using namespace qvs;

// This is the caption of the Insert window that DEBUGIL opens, matched exactly, including its two
// spaces.
constexpr const char* kLongTitle = "DebugIL  (Insert LONG)";
// These are the control IDs in the Insert window, reached through GetDlgItem; the test expects
// each of them to exist.
constexpr int kContinue = 1534;
constexpr int kText = 1544;
constexpr int kFlowTable = 1554;
constexpr int kEdit = 1584;

// Continue clicks the button, Enter presses the key in the edit box, and Close closes the window
// without either of them.
enum class Leave { Continue, Enter, Close };

// The helper thread fills these fields, and the main thread reads them only after with_person has
// joined that thread.
struct Seen {
    std::string text, value;  // the static text and the edit box at the start
};

// Makes the call while the person finds the Insert window of that title, reads it, types
// `typed` (unless null) and leaves the window as `how` says.
template <class Call>
auto at_insert(const std::string& title, const char* typed, Leave how, Seen& seen, Call call) -> decltype(call()) {
    // A failed ASSERT inside the person returns only from that lambda; the harness then closes the
    // windows so the call can still return.
    return qvh::with_person(
        [&] {
            HWND w = qvh::must_find(title);
            if (!w) return;
            seen.text = qvh::get_text(w, kText);
            HWND edit = GetDlgItem(w, kEdit);
            ASSERT_TRUE(edit) << "no edit box " << kEdit;
            seen.value = qvh::get_text(edit);
            // A null `typed` leaves the edit box as the window showed it, so confirming writes no
            // new value.
            if (typed) qvh::set_text(edit, typed);
            switch (how) {
                case Leave::Continue: qvh::click_button(w, "Continue"); break;
                case Leave::Enter: press_key(edit, VK_RETURN); break;
                case Leave::Close: qvh::close_window(w); break;
            }
            // Waiting for the window to close keeps the next must_find from finding this window
            // again.
            EXPECT_TRUE(qvh::wait_gone(w));
        },
        call);
}

// Options go by reference to a DynStr held here, while the label goes as a released DynStr.
int32_t debugil(const char* options, const char* label, int32_t* variable) {
    DynStr opt(options);
    return DEBUGIL(opt.ref(), DynStr(label).release(), variable);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(InsertWindow, ShowsTheVariableAndWritesTheTypedValueBack) {
    // The process's first debug call opens the Window Message and the Flow Access window, which
    // takes a while under emulation.
    ASSERT_TRUE(flow_access_window());
    // The person fills these values and the main thread checks them after the call returns, so no
    // check runs while the window is up.
    int32_t v = 12;
    Seen seen;
    DWORD style = 0, ex_style = 0, edit_style = 0, edit_ex_style = 0;
    std::vector<int> ids;
    SIZE client{}, expected{};
    int32_t r = qvh::with_person(
        [&] {
            // The first debug call also opens other windows, so this test waits three times as
            // long.
            HWND w = qvh::must_find(kLongTitle, qvh::Match::Exact, 3 * qvh::kWaitMs);  // the first one
            if (!w) return;
            style = DWORD(GetWindowLongA(w, GWL_STYLE));
            ex_style = DWORD(GetWindowLongA(w, GWL_EXSTYLE));
            for (int id : {kContinue, kText, kEdit, kFlowTable})
                if (GetDlgItem(w, id)) ids.push_back(id);
            // MapDialogRect turns 250 by 70 dialog units into pixels using the window's own font,
            // which is what the client area must measure.
            RECT units{0, 0, 250, 70}, c{};
            MapDialogRect(w, &units);
            GetClientRect(w, &c);
            client = {c.right, c.bottom};
            expected = {units.right, units.bottom};
            HWND edit = GetDlgItem(w, kEdit);
            edit_style = DWORD(GetWindowLongA(edit, GWL_STYLE));
            edit_ex_style = DWORD(GetWindowLongA(edit, GWL_EXSTYLE));
            seen.text = qvh::get_text(w, kText);
            seen.value = qvh::get_text(edit);
            qvh::set_text(edit, "34");
            qvh::click_button(w, "Continue");
            EXPECT_TRUE(qvh::wait_gone(w));
        },
        [&] { return debugil("", "Spot", &v); });
    // This is the first call with the label "Spot", and its value changed, so the result is -1 and
    // not 1.
    EXPECT_EQ(r, -1) << "minus the call count: a changed value was written back";
    EXPECT_EQ(v, 34);
    EXPECT_EQ(seen.text, "Label:Spot");
    // The leading space sits where a minus sign would go; the -7 of a negative INTEGER below has
    // none.
    EXPECT_EQ(seen.value, " 12");
    // Only the high word of the style is compared.
    EXPECT_EQ(style & 0xFFFF0000u, 0x94CA0000u) << std::hex << style;
    EXPECT_EQ(ex_style & 0x10101u, 0x10101u) << std::hex << ex_style;
    EXPECT_EQ(edit_style & 0x50010000u, 0x50010000u) << std::hex << edit_style;
    // The edit control draws its border itself: the system may turn WS_BORDER into a client edge.
    EXPECT_TRUE((edit_style & WS_BORDER) || (edit_ex_style & WS_EX_CLIENTEDGE)) << std::hex << edit_ex_style;
    EXPECT_EQ(edit_style & ES_AUTOHSCROLL, 0u) << "no automatic horizontal scrolling";
    EXPECT_EQ(ids, (std::vector<int>{kContinue, kText, kEdit, kFlowTable}));
    EXPECT_EQ(client.cx, expected.cx);
    EXPECT_EQ(client.cy, expected.cy);
    // The counter is read after the call, and both log lines show it after the call number 1.
    const std::string m = str_form(GETMASTERCOUNTER());
    const std::string shown = qvh::window_message_text();
    // The Pre line holds the old value with its sign space, and the Post line holds the typed
    // "34".
    EXPECT_TRUE(contains(shown, "Spot:[Long.Pre ] : [ 1 /" + m + " ] :  12\r\n")) << shown;
    EXPECT_TRUE(contains(shown, "Spot:[Long.Post] : [ 1 /" + m + " ] : 34\r\n")) << shown;
}

TEST(InsertWindow, EnterActsAsContinue) {
    int32_t v = 5;
    Seen seen;
    // The typed -6 is written back on the first call for "Enter", so the result is -1.
    EXPECT_EQ(at_insert(kLongTitle, "-6", Leave::Enter, seen, [&] { return debugil("", "Enter", &v); }), -1);
    EXPECT_EQ(v, -6);
    EXPECT_EQ(seen.value, " 5");
}

TEST(InsertWindow, ContinueWithoutTypingLeavesTheValue) {
    int32_t v = 7;
    Seen seen;
    // Nothing was typed, so the value stays and the result is +1, and no Post line is written.
    EXPECT_EQ(at_insert(kLongTitle, nullptr, Leave::Continue, seen, [&] { return debugil("", "Untouched", &v); }), 1);
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(contains(qvh::window_message_text(), "Untouched:[Long.Post]"));
}

TEST(InsertWindow, ClosingFromTheCaptionKeepsTheOldValue) {
    int32_t v = 8;
    Seen seen;
    // The same label counts on, giving 1 and then 2, and both results stay positive because
    // closing drops the typed "99".
    for (int32_t call = 1; call <= 2; ++call) {
        EXPECT_EQ(at_insert(kLongTitle, "99", Leave::Close, seen, [&] { return debugil("", "Closed", &v); }), call);
        EXPECT_EQ(v, 8);
    }
    EXPECT_FALSE(contains(qvh::window_message_text(), "Closed:[Long.Post]"));
}

TEST(InsertWindow, FlowTableOpensTheTableWhileTheClientWaits) {
    // The title is built before the call and shows the master counter one above its value now.
    const std::string expected_title = "Table Flow(VariableInsert)     Master[Counter=" +
                                       str_form(GETMASTERCOUNTER() + 1) + " : WatchDog=" + str_form(GETMASTERDOG()) +
                                       "]" + std::string(20, ' ') + "Esc=End";
    int32_t v = 1;
    std::string title;
    bool listed = false;
    size_t tables_after_second_click = 0;
    int32_t r = qvh::with_person(
        [&] {
            HWND w = qvh::must_find(kLongTitle);
            if (!w) return;
            qvh::click_button(w, "Flow Table");
            HWND table = qvh::must_find("Table Flow(VariableInsert)", qvh::Match::Prefix);
            if (!table) return;
            title = qvh::window_text(table);
            HWND lv = qvh::child_by_class(table, "SysListView32");
            ASSERT_TRUE(lv);
            // Column 2 of each row holds the label; one matching row is enough.
            for (int i = 0, n = qvh::lv_count(lv); i < n; ++i)
                if (qvh::lv_text(lv, i, 2) == "Inspected insert") listed = true;
            // This is a second click while the table is shown. After a second, the top-level
            // windows with the "Table Flow(" prefix must still number one.
            qvh::click_button(w, "Flow Table");
            Sleep(1000);
            tables_after_second_click = qvh::top_windows("Table Flow(", qvh::Match::Prefix).size();
            // Esc in the list closes the table, as its title's "Esc=End" says, and the Insert
            // window must then still be open.
            press_key(lv, VK_ESCAPE);
            EXPECT_TRUE(qvh::wait_gone(table));
            EXPECT_TRUE(IsWindow(w)) << "the Insert window waits on after the table";
            qvh::set_text(w, kEdit, "2");
            qvh::click_button(w, "Continue");
            EXPECT_TRUE(qvh::wait_gone(w));
        },
        [&] { return debugil("", "Inspected insert", &v); });
    // The typed "2" was written back on the first call for this label, so the result is -1.
    EXPECT_EQ(r, -1);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(title, expected_title);
    EXPECT_TRUE(listed);
    EXPECT_EQ(tables_after_second_click, 1u) << "a second click while the table is shown opens nothing";
}

// The focus of the thread that runs the library's windows.
HWND focus_of(DWORD thread) {
    // GetGUIThreadInfo needs cbSize set first; a failed query gives null here.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// After the input box of "Master Watch Dog" the focus goes to the Insert window, not to the
// Window Message.
TEST(InsertWindow, MasterWatchDogGivesTheFocusBackToTheInsertWindow) {
    ASSERT_TRUE(flow_access_window());
    ASSERT_FALSE(qvh::top_windows(qvh::kWindowMessageCaption).empty());
    // The library's windows run on the thread that makes the call, which is this main thread.
    const DWORD client_thread = GetCurrentThreadId();
    int32_t v = 3;
    bool focused = false;
    std::string focus_root;
    int32_t r = qvh::with_person(
        [&] {
            HWND w = qvh::must_find(kLongTitle);
            if (!w) return;
            HWND fa = click_in_flow_access("Master Watch Dog");
            if (!fa) return;
            HWND box = qvh::must_find("Master Watch Dog");
            if (!box) return;
            qvh::set_text(qvh::child_by_class(box, "Edit"), "50");
            qvh::click(child_by_text_nocase(box, "OK", "Button"));
            EXPECT_TRUE(qvh::wait_gone(box));
            // The box's owner gets the focus back when the box goes; the focus step comes after
            // the Flow Access window is minimized again, and decides where it ends.
            EXPECT_TRUE(eventually([&] { return IsIconic(fa) != FALSE; }));
            Sleep(500);
            HWND f = focus_of(client_thread);
            // The focus counts when its root is the Insert window, so the edit box inside that
            // window counts too.
            focused = f && GetAncestor(f, GA_ROOT) == w;
            focus_root = f ? qvh::window_text(GetAncestor(f, GA_ROOT)) : "(none)";
            qvh::click_button(w, "Continue");
            EXPECT_TRUE(qvh::wait_gone(w));
        },
        [&] { return debugil("", "Focus", &v); });
    EXPECT_TRUE(focused) << "the focus is on \"" << focus_root << "\"";
    // Nothing was typed into the Insert window, so this first call for "Focus" returns +1.
    EXPECT_EQ(r, 1);
    DEBUGDY(Variant::i32(50).release());
}

// Each export reads and writes its own type: the value shown, and the typed text stored.
TEST(InsertExports, EveryKindShowsAndStoresItsOwnType) {
    uint8_t b = 200;
    int64_t c = 12345, q = 123456789012345678, x = -150;
    uint32_t d = 4000000000u;
    PbExtended e = PbExtended::from(-2.5L);
    int16_t i = -7;
    int32_t l = 12;
    float n = 0.1f;
    double u = 1.5;
    uint16_t w = 65535;
    DynStr s("abc");
    // Each case gives the caption, the text the edit box must show, the text to type, the export
    // to call, and a check on the stored value.
    struct Case {
        const char* title;
        const char* shown;
        const char* typed;
        std::function<int32_t(pb_str*, pb_str)> call;
        std::function<bool()> stored;
    };
    // Worked values: 300 fits a BYTE as 300-256=44; CURRENCY keeps ten-thousandths, so 12345 shows
    // as 1.2345 and 1.23456 rounds to 12346; -1 in a DWORD is 0xFFFFFFFF; an INTEGER stores 40000
    // as 40000-65536=-25536; a LONG rounds 3.5 to 4; out-of-range floats clip to FLT_MAX and
    // -DBL_MAX; a WORD stores 70000 as 4464; EXTENDED_Currency keeps hundredths, so -150 shows as
    // -1.5 and 2.5E1 is stored as 2500.
    const Case cases[] = {
        {"DebugIB  (Insert BYTE)", " 200", "300", [&](pb_str* o, pb_str lb) { return DEBUGIB(o, lb, &b); },
         [&] { return b == 44; }},
        {"DebugIC  (Insert CURRENCY)", " 1.2345", "1.23456", [&](pb_str* o, pb_str lb) { return DEBUGIC(o, lb, &c); },
         [&] { return c == 12346; }},
        {"DebugID  (Insert DWORD)", " 4000000000", "-1", [&](pb_str* o, pb_str lb) { return DEBUGID(o, lb, &d); },
         [&] { return d == 0xFFFFFFFFu; }},
        {"DebugIE  (Insert EXTENDED_PRECISION)", "-2.5", "1e4000",
         [&](pb_str* o, pb_str lb) { return DEBUGIE(o, lb, &e); },
         [&] { return std::memcmp(e.bytes, PbExtended::from(1e4000L).bytes, 10) == 0; }},
        {"DebugII  (Insert INTEGER)", "-7", "40000", [&](pb_str* o, pb_str lb) { return DEBUGII(o, lb, &i); },
         [&] { return i == -25536; }},
        {"DebugIL  (Insert LONG)", " 12", "3.5", [&](pb_str* o, pb_str lb) { return DEBUGIL(o, lb, &l); },
         [&] { return l == 4; }},
        {"DebugIN  (Insert SINGLE PRECISION)", " .1", "1e39", [&](pb_str* o, pb_str lb) { return DEBUGIN(o, lb, &n); },
         [&] { return n == FLT_MAX; }},
        {"DebugIQ  (Insert QUAD)", " 1.23456789012346E+17", "&HFF",
         [&](pb_str* o, pb_str lb) { return DEBUGIQ(o, lb, &q); }, [&] { return q == 255; }},
        {"DebugIS  (Insert DYNAMIC STRING)", "abc", "abc ", [&](pb_str* o, pb_str lb) { return DEBUGIS(o, lb, s.ref()); },
         [&] { return s.str() == "abc "; }},
        {"DebugIU  (Insert DOUBLE PRECISION)", " 1.5", "-1e309",
         [&](pb_str* o, pb_str lb) { return DEBUGIU(o, lb, &u); }, [&] { return u == -DBL_MAX; }},
        {"DebugIW  (Insert WORD)", " 65535", "70000", [&](pb_str* o, pb_str lb) { return DEBUGIW(o, lb, &w); },
         [&] { return w == 4464; }},
        {"DebugIX  (Insert EXTENDED_Currency)", "-1.5", "2.5E1",
         [&](pb_str* o, pb_str lb) { return DEBUGIX(o, lb, &x); }, [&] { return x == 2500; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        Seen seen;
        DynStr opt("");
        const int32_t r = at_insert(k.title, k.typed, Leave::Continue, seen,
                                    [&] { return k.call(opt.ref(), DynStr("Every kind").release()); });
        // Every case changes its value, so each result is a negated call count.
        EXPECT_LT(r, 0);
        EXPECT_EQ(seen.value, k.shown);
        EXPECT_TRUE(k.stored());
        // The loop stops at the first case that fails, and the cases after it do not run.
        if (HasFailure()) break;
    }
}

// A string variable that holds no string yet, and a long text typed into it.
TEST(InsertExports, DebugIsOnANullHandleTakesALongText) {
    // A default DynStr holds no string, and the edit box shows it as empty.
    DynStr s;
    const std::string typed(10000, 'x');
    Seen seen;
    DynStr opt("");
    int32_t r = at_insert("DebugIS  (Insert DYNAMIC STRING)", typed.c_str(), Leave::Continue, seen,
                          [&] { return DEBUGIS(opt.ref(), DynStr("Null string").release(), s.ref()); });
    // The 10000 characters must be stored whole, and since the value changed on the first call for
    // this label, the result is -1.
    EXPECT_EQ(r, -1);
    EXPECT_EQ(seen.value, "");
    EXPECT_EQ(s.str(), typed);
    EXPECT_TRUE(contains(qvh::window_message_text(), "Null string:[String.Post] : [ 1 /"));
}

TEST(InsertExports, NoWindowWithOptionIOrAfterDebugEn) {
    int32_t v = 10;
    // With "-I" the export returns 0 and opens no window.
    EXPECT_EQ(call_without_windows([&] { return debugil("-I", "Not asked", &v); }), 0);
    EXPECT_EQ(DEBUGEN(), 0);
    EXPECT_EQ(call_without_windows([&] { return debugil("", "Not asked", &v); }), 0);
    EXPECT_EQ(v, 10);
    const std::string shown = qvh::window_message_text();
    // The Pre line shows call 2 because the "-I" call counted as the first.
    EXPECT_TRUE(contains(shown, "Not asked:[Long.Pre ] : [ 2 /")) << "the Pre line is written";
    EXPECT_FALSE(contains(shown, "Not asked:[Long.Post]"));
    // "+I" still asks for the window while the switch is off.
    Seen seen;
    // The "+I" call is the third for "Not asked", and its value changed, so the result is -3.
    EXPECT_EQ(at_insert(kLongTitle, "11", Leave::Continue, seen, [&] { return debugil("+I", "Not asked", &v); }), -3);
    EXPECT_EQ(v, 11);
    EXPECT_EQ(DEBUGEY(), 0);
}

TEST(InsertExports, CarelessArguments) {
    // No variable: the failure value, nothing shown.
    DynStr opt("");
    // A missing variable, or all arguments null, returns 0 without any window.
    EXPECT_EQ(call_without_windows([&] { return DEBUGIL(opt.ref(), DynStr("No variable").release(), nullptr); }), 0);
    EXPECT_EQ(call_without_windows([&] { return DEBUGIS(opt.ref(), DynStr("No variable").release(), nullptr); }), 0);
    EXPECT_EQ(call_without_windows([&] { return DEBUGIE(nullptr, nullptr, nullptr); }), 0);
    // Blank and null labels: the error call under the export's own label.
    int32_t v = 4;
    // A label of only spaces and a null label each bring up the "DebugIL Attention error" window
    // and return 0, and neither touches v.
    for (pb_str label : {DynStr("   ").release(), pb_str(nullptr)}) {
        int32_t r = continue_at("DebugIL Attention error", [&] { return DEBUGIL(opt.ref(), label, &v); });
        EXPECT_EQ(r, 0);
    }
    EXPECT_EQ(v, 4);
    EXPECT_TRUE(contains(qvh::window_message_text(),
                         "DebugIL_err_label:[error]: Must be different of  ( NULL   or   only Space )\r\n"));
    double u = 1;
    // An empty label is refused the same way, here for DEBUGIU.
    EXPECT_EQ(continue_at("DebugIU Attention error", [&] { return DEBUGIU(opt.ref(), DynStr("").release(), &u); }), 0);
}

// WINDOINSERT called by the client: the window's handle after "Continue" or the close box.
TEST(InsertWindow, WindoInsertReturnsItsHandle) {
    // Whichever way the window is left, WINDOINSERT returns a nonzero handle, and the static text
    // shows the text it was given.
    for (Leave how : {Leave::Continue, Leave::Close}) {
        DynStr text("Look at this"), title("Client insert");
        Seen seen;
        int32_t r = at_insert("Client insert", "typed", how, seen, [&] { return WINDOINSERT(text.ref(), title.ref()); });
        EXPECT_NE(r, 0);
        EXPECT_EQ(seen.text, "Look at this");
    }
}

}  // namespace
