// The Window Message alone, on the scripted user interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config.h"
#include "core/window_message.h"
#include "scripted_ui.h"

namespace qv::test {
namespace {

struct WindowMessagePart : ::testing::Test {
    ScriptedUi ui;
    Config config;
    WindowMessage message{ui, config};
};

TEST_F(WindowMessagePart, TheFirstBatchCreatesTheWindowAtOnce) {
    config.winmsg_fore = 0x00FF00;
    config.winmsg_back = 0x202020;
    config.winmsg_left = 33;
    config.font_size = 0x10A;  // only the low byte is a size
    ui.defer_winmsg = true;
    EXPECT_EQ(message.handle(), 0);
    EXPECT_EQ(message.append({"a\r\n", "b\r\n"}), ui.winmsg_handle);
    ASSERT_EQ(ui.winmsg_texts.size(), 1u);
    // Every batch ends with a line end of its own.
    EXPECT_EQ(ui.winmsg_texts[0], "a\r\nb\r\n\r\n");
    EXPECT_TRUE(ui.last_update_whole);
    EXPECT_EQ(ui.last_update_fore, 0x00FF00u);
    EXPECT_EQ(ui.last_update_back, 0x202020u);
    EXPECT_EQ(ui.last_look.left, 33);
    EXPECT_EQ(ui.last_look.font_size, 10);
    EXPECT_EQ(message.line_limit(), 990);
    EXPECT_EQ(message.line_width(), 106);
}

TEST_F(WindowMessagePart, LaterBatchesWaitForTheShellAndGoAsAChange) {
    message.append({"one\r\n"});
    ui.defer_winmsg = true;
    message.append({"two\r\n"});
    message.append({"three\r\n"});
    message.update(false);
    EXPECT_EQ(ui.winmsg_texts.size(), 1u);
    ui.defer_winmsg = false;
    message.update(true);
    ASSERT_EQ(ui.winmsg_texts.size(), 2u);
    EXPECT_EQ(ui.winmsg_texts[1], "one\r\n\r\ntwo\r\n\r\nthree\r\n\r\n");
    EXPECT_FALSE(ui.last_update_whole);
    EXPECT_TRUE(ui.delta_ok);
    message.update(true);  // nothing new: nothing drawn
    EXPECT_EQ(ui.winmsg_texts.size(), 2u);
}

TEST_F(WindowMessagePart, TheClientsOwnTextThenTheWholeTextAgain) {
    message.append({"mine\r\n"});
    EXPECT_EQ(message.show_text("client's"), ui.winmsg_handle);
    EXPECT_EQ(ui.winmsg_texts.back(), "client's");
    EXPECT_TRUE(ui.last_update_whole);
    EXPECT_EQ(message.text().view(), "mine\r\n\r\n");  // the library's text stays its own
    message.append({"next\r\n"});
    EXPECT_EQ(ui.winmsg_texts.back(), "mine\r\n\r\nnext\r\n\r\n");
    EXPECT_TRUE(ui.last_update_whole);
    // A client's text not shown yet gives way to the next batch.
    ui.defer_winmsg = true;
    message.show_text("never shown");
    message.append({"last\r\n"});
    ui.defer_winmsg = false;
    message.update(false);
    EXPECT_EQ(ui.winmsg_texts.back(), "mine\r\n\r\nnext\r\n\r\nlast\r\n\r\n");
    for (const std::string& t : ui.winmsg_texts) EXPECT_NE(t, "never shown");
}

TEST_F(WindowMessagePart, AWindowThatCouldNotBeMadeGetsTheWholeTextNextTime) {
    ui.winmsg_handle = 0;
    EXPECT_EQ(message.append({"x\r\n"}), 0);
    ui.winmsg_handle = 77;
    EXPECT_EQ(message.append({"y\r\n"}), 77);
    EXPECT_EQ(ui.winmsg_texts.back(), "x\r\n\r\ny\r\n\r\n");
    EXPECT_TRUE(ui.last_update_whole);
}

TEST_F(WindowMessagePart, ResetStartsWithoutAWindow) {
    message.append({"old\r\n"});
    message.reset();
    EXPECT_EQ(message.handle(), 0);
    EXPECT_TRUE(message.text().empty());
    EXPECT_EQ(message.line_limit(), 0);
    ui.defer_winmsg = true;  // the first batch after the reset creates the window again at once
    message.append({"new\r\n"});
    EXPECT_EQ(ui.winmsg_texts.back(), "new\r\n\r\n");
    EXPECT_TRUE(ui.last_update_whole);
}

}  // namespace
}  // namespace qv::test
