// The window gate alone: attended it passes every window on; unattended it answers each at
// once with one review line, and a message box during a review is not reviewed again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arrays/virtual_list.h"
#include "core/window_gate.h"
#include "scripted_ui.h"

namespace qv::test {
namespace {

// Each test gets a fresh scripted interface, config and review list; the gate is declared last so
// it is built after the three members it takes.
struct GateTest : ::testing::Test {
    ScriptedUi ui;
    Config config;
    std::vector<std::string> reviews;
    // Every review line the gate produces is appended to `reviews`, so tests compare the exact
    // lines in order.
    WindowGate gate{ui, config, [this](const std::string& line) { reviews.push_back(line); }};
};

TEST_F(GateTest, AttendedEveryWindowReachesThePort) {
    int32_t handle = -1;
    gate.attention("text", "Title", WindowLook{}, handle);
    gate.message_box("box", "Caption");
    ASSERT_EQ(ui.attentions.size(), 1u);
    EXPECT_EQ(ui.attentions[0].title, "Title");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(reviews.empty());
}

TEST_F(GateTest, UnattendedEachWindowLeavesOneReviewLine) {
    // The flag is set after the gate is built, and the test still expects unattended behaviour
    // from every later call.
    config.unattended = 1;
    int32_t handle = -1;
    EXPECT_EQ(gate.attention("Label: A", "Attention", WindowLook{}, handle), 0);
    EXPECT_EQ(handle, 0);
    std::string value = "12";
    EXPECT_EQ(gate.insert("Count", "Insert LONG", WindowLook{}, value, handle), 1);
    EXPECT_EQ(value, "12");
    gate.message_box("two\r\nlines", "Box");
    int32_t direction = 0;
    VirtualList list(direction);
    EXPECT_EQ(gate.virtual_list(list, "Rows", {}, WindowLook{}), 1);
    EXPECT_EQ(gate.active_list(), nullptr) << "no list is open after it";
    EXPECT_TRUE(ui.attentions.empty());
    EXPECT_TRUE(ui.inserts.empty());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(ui.lists.empty());
    // A line end inside a message is written as <0D><0A>, so each review stays on one line.
    const std::vector<std::string> expected = {
        "Unattended:[Attention] Attention : Label: A => Continue\r\n",
        "Unattended:[Insert] Insert LONG : Count : 12 => Continue\r\n",
        "Unattended:[Message box] Box : two<0D><0A>lines => OK\r\n",
        "Unattended:[List] Rows : 0 rows => Esc\r\n",
    };
    EXPECT_EQ(reviews, expected);
}

TEST(WindowGatePart, AMessageBoxDuringAReviewIsNotReviewedAgain) {
    ScriptedUi ui;
    Config config;
    config.unattended = 1;
    std::vector<std::string> reviews;
    // The callback needs the gate, but the gate does not exist when the lambda is made; `self` is
    // filled in before the first call.
    WindowGate* self = nullptr;
    WindowGate gate(ui, config, [&](const std::string& line) {
        reviews.push_back(line);
        self->message_box("cannot write", "Error_Write_file");  // what a failed log write does
    });
    self = &gate;
    // The callback opens a second box during this review; the test expects no second review line
    // and no box on the interface.
    gate.message_box("first", "Box");
    ASSERT_EQ(reviews.size(), 1u);
    EXPECT_TRUE(ui.boxes.empty());
    gate.message_box("second", "Box");
    EXPECT_EQ(reviews.size(), 2u) << "the gate reviews again once the review is over";
}

}  // namespace
}  // namespace qv::test
