// The configuration text read alone: defaults, each key, comments and line ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/config.h"

namespace qv::test {
namespace {

// An empty text gives every default: window positions and sizes, the font, colours 255 and 0, no
// watchdog limit or first file, and zero for the counters and log settings.
TEST(ParseConfig, AnEmptyTextGivesTheDefaults) {
    const Config c = parse_config("");
    EXPECT_EQ(c.winmsg_left, 20);
    EXPECT_EQ(c.winmsg_top, 20);
    EXPECT_EQ(c.winmsg_width, 530);
    EXPECT_EQ(c.winmsg_height, 450);
    EXPECT_EQ(c.winmsg_fore, 255u);
    EXPECT_EQ(c.winmsg_back, 0u);
    EXPECT_EQ(c.att_left, 300);
    EXPECT_EQ(c.att_top, 230);
    EXPECT_EQ(c.vl_left, 75);
    EXPECT_EQ(c.vl_top, 160);
    EXPECT_EQ(c.vl_width, 590);
    EXPECT_EQ(c.vl_height, 230);
    EXPECT_EQ(c.font_name, "MS Sans Serif");
    EXPECT_EQ(c.font_size, 8);
    EXPECT_FALSE(c.dog_limit.has_value());
    EXPECT_FALSE(c.dog_disabled);
    EXPECT_FALSE(c.first_file.has_value());
    EXPECT_EQ(c.unattended, 0);
    EXPECT_EQ(c.debug_output, 0);
    EXPECT_EQ(c.log_time, 0);
    EXPECT_EQ(c.log_max_kb, 0);
}

// Each case parses one text and reads one field through a lambda returning int64_t, so booleans
// and has_value() compare as 0 or 1. Worked case: "WatchDog,7\nWatchDog,-1" keeps the limit 7 from
// the first line while the negative value still sets dog_disabled. "WatchDog,0" disables without
// setting a limit. Key names match in any case, and "WidthWinMsg HighWinMsg,300" sets both width
// and height. "=" is not taken as the separator, and "XLeftUpWinMsg=40" is expected to give 0, not
// the default 20.
TEST(ParseConfig, EachKeyTakesTheValueAfterTheFirstComma) {
    struct Case {
        const char* text;
        std::function<int64_t(const Config&)> field;
        int64_t expected;
    };
    // An apostrophe starts a comment: at the start it drops the whole line, after the value it
    // ends the value. LogMaxKB above 2000000 gives 0. "&H" reads as hexadecimal. A line of garbage
    // leaves the font size at its default.
    const Case cases[] = {
        {"WatchDog,25", [](const Config& c) { return c.dog_limit.value_or(0); }, 25},
        {"WatchDog,25", [](const Config& c) { return c.dog_disabled; }, 0},
        {"WatchDog,0", [](const Config& c) { return c.dog_disabled; }, 1},
        {"WatchDog,0", [](const Config& c) { return c.dog_limit.has_value(); }, 0},
        {"WatchDog,7\nWatchDog,-1", [](const Config& c) { return c.dog_limit.value_or(0); }, 7},
        {"WatchDog,7\nWatchDog,-1", [](const Config& c) { return c.dog_disabled; }, 1},
        {"watchdog, -3", [](const Config& c) { return c.dog_disabled; }, 1},
        {"FontSize,12 ' twelve", [](const Config& c) { return c.font_size; }, 12},
        {"'FontSize,12", [](const Config& c) { return c.font_size; }, 8},
        {"XLeftUpWinMsg=40", [](const Config& c) { return c.winmsg_left; }, 0},
        {"WidthWinMsg HighWinMsg,300", [](const Config& c) { return c.winmsg_width; }, 300},
        {"WidthWinMsg HighWinMsg,300", [](const Config& c) { return c.winmsg_height; }, 300},
        {"ForeGroundWinMsg,&HFF00", [](const Config& c) { return c.winmsg_fore; }, 0xFF00},
        {"BackGroundWinMsg,16777215", [](const Config& c) { return c.winmsg_back; }, 16777215},
        {"YLeftUpWinAtt,44", [](const Config& c) { return c.att_top; }, 44},
        {"HigthWinVirtList,99", [](const Config& c) { return c.vl_height; }, 99},
        {"XLeftUpWinVirtList,5", [](const Config& c) { return c.vl_left; }, 5},
        {"XLeftUpWinVirtList,5", [](const Config& c) { return c.winmsg_left; }, 20},
        {"Unattended,1", [](const Config& c) { return c.unattended; }, 1},
        {"DebugOutput,1", [](const Config& c) { return c.debug_output; }, 1},
        {"LogTime,2", [](const Config& c) { return c.log_time; }, 2},
        {"LogMaxKB,2000000", [](const Config& c) { return c.log_max_kb; }, 2000000},
        {"LogMaxKB,2000001", [](const Config& c) { return c.log_max_kb; }, 0},
        {"LogMaxKB,0", [](const Config& c) { return c.log_max_kb; }, 0},
        // Every line end ends a line: CR LF, LF and a lone CR.
        {"FontSize,9\rUnattended,1", [](const Config& c) { return c.font_size; }, 9},
        {"FontSize,9\rUnattended,1", [](const Config& c) { return c.unattended; }, 1},
        {"FontSize,9\nFontSize,10\r\nFontSize,11", [](const Config& c) { return c.font_size; }, 11},
        {"garbage \x01\x02\xff line, 7", [](const Config& c) { return c.font_size; }, 8},
    };
    // The streamed text names the failing case, since several cases read the same field.
    for (const Case& k : cases) EXPECT_EQ(k.field(parse_config(k.text)), k.expected) << k.text;
}

// Text values are upper-cased but not trimmed: the blank after the comma is kept, and so is the
// blank before the trailing comment.
TEST(ParseConfig, TextValuesAreKeptInUpperCaseWithTheirBlanks) {
    const Config c = parse_config("FontName, Courier New\nFirstFile, log.txt ' the log");
    EXPECT_EQ(c.font_name, " COURIER NEW");
    EXPECT_EQ(c.first_file.value_or(""), " LOG.TXT ");
}

}  // namespace
}  // namespace qv::test
