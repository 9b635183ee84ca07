// The Flow Table window through the real DLL, closed by a person with Esc and no edits: it
// puts back nothing, so calls made while it was open (the client's timer, dispatched by the
// window's loop) and counts of 10,000 and more keep their count.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "client_steps.h"
#include "harness.h"
#include "quorvale_client.h"

namespace {

using namespace qvkit;
using namespace qvs;

// A label's call count as GETTABFLOW hands it out (column 4).
std::string count_cell(const std::string& label) {
    StringArray t({{1, 1}, {0, 12}});
    t.set({1, 2}, label);
    int32_t mode = 0;
    GETTABFLOW(t.desc(), &mode);
    EXPECT_EQ(mode, -4) << label;
    return t.get({1, 4});
}

// The count column's form: STR form right-aligned in 4 columns.
std::string in_four_columns(long n) {
    const std::string s = str_form(n);
    return s.size() < 4 ? std::string(4 - s.size(), ' ') + s : s.substr(s.size() - 4);
}

// PULLUPTABFLOW while the person waits until `ready`, then presses Esc.
void pull_up_and_escape(const std::function<bool()>& ready) {
    qvh::with_person(
        [&] {
            HWND table = qvh::must_find("Table Flow(PullUpTabFlow)", qvh::Match::Prefix);
            if (!table) return;
            EXPECT_TRUE(eventually(ready));
            HWND lv = qvh::child_by_class(table, "SysListView32");
            ASSERT_TRUE(lv);
            press_key(lv, VK_ESCAPE);
            EXPECT_TRUE(qvh::wait_gone(table));
        },
        [] { return PULLUPTABFLOW(); });
}

std::atomic<int> g_ticks{0};

void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    DynStr opt("-W"), label("Timer"), msg("t");
    DEBUGL(opt.ref(), label.ref(), msg.ref());
    ++g_ticks;
}

TEST(FlowTableCounts, TimerCallsWhileTheWindowIsOpenAreCounted) {
    FLOWACCESSN();
    DynStr opt("-W"), label("Timer"), msg("before");
    ASSERT_EQ(call_without_windows([&] { return DEBUGL(opt.ref(), label.ref(), msg.ref()); }), 1);
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, tick);
    ASSERT_NE(timer, 0u);
    pull_up_and_escape([] { return g_ticks >= 12; });
    KillTimer(nullptr, timer);
    const int ticks = g_ticks;
    EXPECT_GE(ticks, 12);
    EXPECT_EQ(count_cell("Timer"), in_four_columns(1 + ticks));
    opt.assign("-W");
    EXPECT_EQ(call_without_windows([&] { return DEBUGL(opt.ref(), label.ref(), msg.ref()); }), 2 + ticks);
}

TEST(FlowTableCounts, TenThousandAndFiveCallsStayCounted) {
    FLOWACCESSN();
    DEBUGDN();  // no master watchdog window in the loop
    DynStr label("Long loop"), msg("");
    int32_t last = 0;
    for (int i = 0; i < 10005; ++i) {
        DynStr opt("-S-W");
        last = DEBUGL(opt.ref(), label.ref(), msg.ref());
    }
    ASSERT_EQ(last, 10005);
    pull_up_and_escape([] { return true; });
    DynStr opt("-S-W");
    EXPECT_EQ(call_without_windows([&] { return DEBUGL(opt.ref(), label.ref(), msg.ref()); }), 10006);
}

}  // namespace
