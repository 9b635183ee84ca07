// The stop policy alone: the rules of the two decisions on attention words, and the watchdog
// step on a flow table with a recorded Flow Table window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stop_policy.h"

namespace qv::test {
namespace {

TEST(StopPolicyPart, TheFirstRuleThatHoldsDecides) {
    const struct {
        uint32_t attention;
        bool stop, insert;
    } cases[] = {
        {0x0, false, false},
        {0x10000, true, false},                 // wait switch
        {0x100000, false, true},                // insert switch
        {0x20000, true, false},                 // the export asks for a stop
        {0x80000 | 0x10000, false, false},      // option -W before the wait switch
        {0xC0000, true, false},                 // option +W
        {0x400000 | 0x100000, false, false},    // option -I before the insert switch
        {0x600000, false, true},                // option +I
        {0x800000 | 0x80000, true, false},      // an argument error stops whatever the option says
        {0x2000000 | 0x800000 | 0x100000, false, false},  // user setting OFF first of all
        {0x3000000, true, true},                // user setting ON
    };
    for (const auto& c : cases) {
        EXPECT_EQ(attention_stop(c.attention), c.stop) << std::hex << c.attention;
        EXPECT_EQ(insert_wanted(c.attention), c.insert) << std::hex << c.attention;
    }
}

struct Dogs {
    FlowTable flow;
    int32_t limit = 3, countdown = 3, disabled = 0;
    std::vector<std::string> windows;
    Dogs() { flow.append("A"); }
    void step(bool window_opened) {
        watchdog_step(flow, 1, MasterDog{limit, countdown, disabled}, window_opened,
                      [this](const std::string& tag) { windows.push_back(tag); });
    }
};

TEST(StopPolicyPart, TheMasterWatchdogOpensTheFlowTableWhenItRunsOut) {
    Dogs d;
    d.step(false);
    d.step(false);
    EXPECT_EQ(d.countdown, 1);
    EXPECT_TRUE(d.windows.empty());
    d.step(false);
    EXPECT_EQ(d.windows, std::vector<std::string>{"Master WatchDog"});
    EXPECT_EQ(d.countdown, 3);
    // A window reloads the master countdown; the row's stays.
    d.step(false);
    d.step(true);
    EXPECT_EQ(d.countdown, 3);
    EXPECT_EQ(d.flow.record(1).dog_countdown, -4);
    // Disabled, it only starts again.
    d.disabled = 1;
    d.windows.clear();
    for (int i = 0; i < 3; ++i) d.step(false);
    EXPECT_TRUE(d.windows.empty());
    EXPECT_EQ(d.countdown, 3);
}

TEST(StopPolicyPart, AnArmedRowWatchdogOpensTheFlowTableAndStartsAgain) {
    Dogs d;
    d.limit = d.countdown = 100;
    FlowRecord& r = d.flow.record(1);
    r.attention = 0x4000000;  // armed
    r.dog_limit = 2;
    r.dog_countdown = 2;
    d.step(false);
    EXPECT_TRUE(d.windows.empty());
    d.step(false);
    EXPECT_EQ(d.windows, std::vector<std::string>{"Specific WatchDog"});
    EXPECT_EQ(d.flow.record(1).dog_countdown, 2);
    // Not armed: the countdown only goes on down.
    d.flow.record(1).attention = 0;
    d.step(false);
    d.step(false);
    EXPECT_EQ(d.windows.size(), 1u);
    EXPECT_EQ(d.flow.record(1).dog_countdown, 0);
}

}  // namespace
}  // namespace qv::test
