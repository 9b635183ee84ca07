// Unattended runs: the configuration key, and every kind of window that would wait for a
// person answered at once with one review line in the Window Message and the log file.
#include <cstring>

#include "arrays/virtual_list.h"
#include "library_fixture.h"
#include "values/insert.h"

namespace qv::test {
namespace {

class Unattended : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        qv::flowaccessn(lib);
        lib.apply_config_text("Unattended,1\r\n");
        // Nobody may be asked: any window shown is a failure of the test.
        ui.on_attention = [](const ScriptedUi::Attention& a) -> int32_t {
            ADD_FAILURE() << "Attention window shown: " << a.title;
            return 0;
        };
        ui.on_list = [](VirtualList&, ScriptedUi::ListShown& l) { ADD_FAILURE() << "list shown: " << l.caption; };
    }
    std::string log() { return read_file("Quorvale_Log.Txt"); }
    void nothing_was_shown() {
        EXPECT_TRUE(ui.attentions.empty());
        EXPECT_TRUE(ui.inserts.empty());
        EXPECT_TRUE(ui.lists.empty());
        EXPECT_TRUE(ui.boxes.empty());
    }
};

TEST_F(LibraryTest, UnattendedKeyInTheConfiguration) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"Unattended,1", 1},
        {"unattended, 1 ' nobody at the screen", 1},
        {"UNATTENDED,0", 0},
        {"' Unattended,1", 0},
        {"Unattended=1", 0},  // no comma: the whole line is the value, which holds no number
        {"WatchDog,20", 0},
    };
    for (const auto& c : cases) {
        lib.first_call_init("");
        lib.apply_config_text(c.text);
        EXPECT_EQ(lib.config().unattended, c.value) << c.text;
    }
    lib.first_call_init("");
    EXPECT_EQ(lib.config().unattended, 0) << "off without the key";
}

TEST_F(Unattended, AttentionStopContinuesAndLeavesALine) {
    std::string opts = "+W";
    EXPECT_EQ(qv::debugl(lib, opts, "Start", "Hello"), 1);  // as after Continue
    nothing_was_shown();
    const std::string line = "Unattended:[Attention] DebugL Attention wait : Label: Start => Continue\r\n";
    EXPECT_NE(winmsg().find("Start:[Message] : [ 1 / 1 ] : Hello\r\n\r\n" + line), std::string::npos) << winmsg();
    // The log file gets the line although file output is off; the review counts no call.
    EXPECT_EQ(log(), "Master Counter:  1 \r\n" + line);
    EXPECT_EQ(qv::getmastercounter(lib), 1);
    EXPECT_EQ(qv::gettotflow(lib), 1);
}

TEST_F(Unattended, InsertWindowContinuesWithoutEditing) {
    int32_t value = 12;
    std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(&value), 4);
    std::string opts;
    EXPECT_EQ(debug_insert(lib, ClientKind::kL, opts, "Count", bytes), 1);
    EXPECT_EQ(value, 12);
    nothing_was_shown();
    EXPECT_NE(winmsg().find("Count:[Long.Pre ] : [ 1 / 1 ] :  12\r\n"), std::string::npos);
    EXPECT_EQ(winmsg().find("Post"), std::string::npos);
    EXPECT_NE(winmsg().find("Unattended:[Insert] DebugIL  (Insert LONG) : Label:Count :  12 => Continue\r\n"),
              std::string::npos)
        << winmsg();
}

TEST_F(Unattended, WatchdogFlowTableClosesWithoutEdits) {
    qv::debugdy(lib, variant_i32(2));
    std::string opts = "-W";
    qv::debugl(lib, opts, "A", "one");
    opts = "-W";
    qv::debugl(lib, opts, "A", "two");
    nothing_was_shown();
    EXPECT_NE(winmsg().find("Unattended:[List] Table Flow(Master WatchDog)"), std::string::npos) << winmsg();
    EXPECT_NE(winmsg().find(" : 1 rows => Esc\r\n"), std::string::npos) << winmsg();
    EXPECT_EQ(row(1).count, 2);  // the table came back as it was
    EXPECT_EQ(qv::getmasterdog(lib), 2);
}

TEST_F(Unattended, VirtualListAndMessageBoxes) {
    OwnedStringArray data(1, 2, 0, 1);
    data.set(1, 1, "b");
    data.set(2, 1, "a");
    OwnedStringArray heads(0, 1), helps(0, 1);
    heads.set(0, 0, "Seq");
    heads.set(1, 0, "Name");
    std::string sort = ":,", change = ",m";
    EXPECT_NE(qv::debug_virtlist_ctrl(lib, "Make Key T", data, heads, helps, sort, change), 0);
    EXPECT_EQ(data.get(1, 1), "b");
    EXPECT_EQ(data.get(2, 1), "a");
    qv::see_message_box(lib, "Error on write file:x\r\nType error:create", "Error_Write_file");
    nothing_was_shown();
    EXPECT_NE(winmsg().find("Unattended:[List] Make Key T"), std::string::npos) << winmsg();
    EXPECT_NE(winmsg().find("Unattended:[Message box] Error_Write_file : Error on write file:x<0D><0A>Type "
                            "error:create => OK\r\n"),
              std::string::npos)
        << winmsg();
}

// A log file that cannot be written reports itself with a message box. Unattended, the report
// is a review line; that the review lines cannot reach the file either is not reported again,
// so nothing loops.
TEST_F(Unattended, UnwritableLogFileReportsOnce) {
    qv::debugfb(lib, "no_such_directory/x.txt");
    qv::debugfy(lib);
    std::string opts;
    EXPECT_EQ(qv::debugl(lib, opts, "L", "m"), 1);
    nothing_was_shown();
    size_t reports = 0;
    for (size_t p = winmsg().find("Unattended:[Message box] Error_Write_file"); p != std::string::npos;
         p = winmsg().find("Unattended:[Message box] Error_Write_file", p + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << winmsg();
}

}  // namespace
}  // namespace qv::test
