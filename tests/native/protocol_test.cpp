// The shared debug-call protocol and what every export leans on: the error call, the
// counters at the ends of their range, the log file's line ends, the virtual-list sort.
#include <limits>

#include "library_fixture.h"

namespace qv::test {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class ProtocolTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        qv::flowaccessn(lib);
    }
};

TEST_F(ProtocolTest, CountdownsStopAtTheSmallestValue) {
    // A limit at the bottom of the range, then counting exports and calls that go on.
    qv::debugdy(lib, variant_double(-3e9));
    EXPECT_EQ(qv::getmasterdog(lib), kMin);
    qv::debugsy(lib);
    EXPECT_EQ(qv::getmasterdog(lib), kMin);
    debugl("-W", "a", "");
    EXPECT_EQ(qv::getmasterdog(lib), kMin);
    // A limit of 0 lets the countdown run down, and a row without an armed watchdog counts
    // down its own: both stop at the bottom.
    qv::debugdy(lib, variant_i32(0));
    lib.counters().dog_countdown = kMin + 1;
    lib.flow().record(1).dog_countdown = kMin + 1;
    debugl("-W", "a", "");
    debugl("-W", "a", "");
    EXPECT_EQ(qv::getmasterdog(lib), kMin);
    EXPECT_EQ(row(1).dog_countdown, kMin);
    EXPECT_TRUE(ui.lists.empty());
}

TEST_F(ProtocolTest, CountsStopAtTheLargestValue) {
    debugl("-W", "a", "");
    OwnedStringArray t(1, 1, 0, 12);
    t.set(1, 2, "a");
    t.set(1, 4, "1E10");
    qv::settabflow(lib, t);
    EXPECT_EQ(row(1).count, kMax);
    EXPECT_EQ(debugl("-W", "a", ""), kMax);
    // The same through the Flow Table window's Counter cell.
    lib.flow().record(1).count = 5;
    ui.on_list = [](VirtualList& m, ScriptedUi::ListShown&) { m.set_cell(0, 4, "99999999999"); };
    qv::pulluptabflow(lib);
    ui.on_list = nullptr;
    EXPECT_EQ(row(1).count, kMax);
    EXPECT_EQ(debugl("-W", "a", ""), kMax);
    lib.counters().master_counter = kMax;
    debugl("-W", "a", "");
    qv::debugfy(lib);
    EXPECT_EQ(qv::getmastercounter(lib), kMax);
    // Inside the range everything counts as before.
    debugl("-W", "b", "");
    EXPECT_EQ(debugl("-W", "b", ""), 2);
}

TEST_F(ProtocolTest, ErrorLinesDoNotRunOnInTheLogFile) {
    qv::debugfy(lib);
    debugl("-W", "", "");
    debugl("-W", "Next", "m");
    const std::string log = read_file("Quorvale_Log.Txt");
    EXPECT_NE(log.find("( NULL   or   only Space )\r\nNext:[Message]"), std::string::npos) << log;
}

TEST_F(ProtocolTest, ErrorCallOfTheProtocol) {
    // Every error call: the error row, its bits, status + 30, result 0, the stop.
    EXPECT_EQ(debugl("-W", "   ", ""), 0);
    EXPECT_EQ(lib.flow().label(1), "DebugL_err_label");
    EXPECT_EQ(row(1).attention & 0x800010u, 0x800010u);
    EXPECT_EQ(row(1).state & 0x10u, 0x10u);
    EXPECT_EQ(row(1).status, 56);
    ASSERT_EQ(ui.attentions.size(), 1u);
    EXPECT_EQ(ui.attentions[0].title, "DebugL(Label) Attention error");
}

TEST_F(ProtocolTest, VirtualListSortFlipsTheSwitchWithNoListOpen) {
    int32_t& direction = lib.windows().vl_direction;
    direction = 0;
    qv::debug_virtlist_sort(lib, 3);
    EXPECT_EQ(direction, -1);
    qv::debug_virtlist_sort(lib, 99);
    EXPECT_EQ(direction, 0);
}

TEST_F(ProtocolTest, VirtualListSortsByAColumnPastTheHeaders) {
    OwnedStringArray data(1, 3, 0, 2), heads(0, 0), helps(0, 0);
    const char* third[] = {"b", "c", "a"};
    for (int32_t i = 1; i <= 3; ++i) {
        data.set(i, 0, std::to_string(i));
        data.set(i, 2, third[i - 1]);
    }
    heads.set(0, 0, "One");
    ui.on_list = [&](VirtualList&, ScriptedUi::ListShown&) {
        lib.windows().vl_direction = 1;  // ascending
        qv::debug_virtlist_sort(lib, 2);
    };
    std::string sort = ":", change;
    qv::debug_virtlist_ctrl(lib, "List", data, heads, helps, sort, change);
    ASSERT_EQ(ui.lists.size(), 1u);
    EXPECT_EQ(data.get(1, 2), "a");
    EXPECT_EQ(data.get(2, 2), "b");
    EXPECT_EQ(data.get(3, 2), "c");
    EXPECT_EQ(lib.windows().vl_direction, 0);
}

}  // namespace
}  // namespace qv::test
