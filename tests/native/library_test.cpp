// Start-up, configuration, registration, DEBUGL, the output routine and the switch exports.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "library_fixture.h"
#include "memory_log_file.h"

namespace qv::test {
namespace {

// With empty options the window switch is on and the file switch off, so the line reaches the
// window and no log file is created. The fixture answers the Attention window with Continue. In "[
// 1 / 1 ]" the first number is the label's count, as other tests show with "[ 2 / 3 ]".
TEST_F(LibraryTest, FirstDebugLWritesOneLineAndReturnsOne) {
    std::string opts;
    EXPECT_EQ(qv::debugl(lib, opts, "Start", "Hello"), 1);
    EXPECT_EQ(winmsg(), "Start:[Message] : [ 1 / 1 ] : Hello\r\n\r\n");
    ASSERT_EQ(ui.attentions.size(), 1u);
    EXPECT_EQ(ui.attentions[0].text, "Label: Start");
    EXPECT_EQ(ui.attentions[0].title, "DebugL Attention wait");
    EXPECT_EQ(ui.flow_access_opened, 1);
    EXPECT_EQ(row(1).sequence, 1);
    EXPECT_EQ(row(1).count, 1);
    EXPECT_EQ(row(1).status, 26);
    EXPECT_FALSE(std::filesystem::exists("Quorvale_Log.Txt"));
}

// Wrap trace: the first line holds characters 0 to 103; each later line is 12 blanks plus 92
// characters, so 104 to 195, and then the last 54 characters from 196.
TEST_F(LibraryTest, LongMessageWrapsWithoutLosingCharacters) {
    std::string opts = "-W";
    std::string msg;
    // Label "L" plus the header make the line 250 characters long.
    const std::string head = "L:[Message] : [ 1 / 1 ] : ";
    for (size_t i = 0; head.size() + msg.size() < 250; ++i) msg += char('a' + i % 26);
    const std::string line = head + msg;
    ASSERT_EQ(line.size(), 250u);
    qv::debugl(lib, opts, "L", msg);
    const std::string blanks(12, ' ');
    EXPECT_EQ(winmsg(), line.substr(0, 104) + "\r\n" + blanks + line.substr(104, 92) + "\r\n" + blanks +
                            line.substr(196) + "\r\n\r\n");
}

TEST_F(LibraryTest, VeryLongMessageIsWrappedWhole) {
    // A megabyte of message: every character arrives, in pieces of at most 106 characters.
    std::string msg;
    for (size_t i = 0; i < 1000000; ++i) msg += char('a' + i % 26);
    // This call raises the counter shown after the slash, so the line reads "[ 1 / 2 ]".
    qv::putwinmsg(lib, {});  // start from a known text
    EXPECT_EQ(debugl("-W-S+F", "Big", msg), 1);
    const std::string log = read_file("Quorvale_Log.Txt");
    std::string joined;
    // Starts after the first line end, skipping the "Master Counter" header. Each later piece
    // loses its 12 leading blanks, so the joined text must equal the whole line.
    size_t pos = log.find("\r\n") + 2, pieces = 0;
    for (size_t e; (e = log.find("\r\n", pos)) != std::string::npos; pos = e + 2, ++pieces) {
        std::string piece = log.substr(pos, e - pos);
        EXPECT_LE(piece.size(), 104u);
        joined += pieces == 0 ? piece : piece.substr(12);
    }
    EXPECT_EQ(joined, "Big:[Message] : [ 1 / 2 ] : " + msg);
}

// A blank label is no label. Both calls land on row 1 under "DebugL_err_label", whose count goes 1
// then 2, and each returns 0.
TEST_F(LibraryTest, BlankLabelIsAnErrorCall) {
    for (int i = 1; i <= 2; ++i) {
        std::string opts;
        EXPECT_EQ(qv::debugl(lib, opts, "   ", "x"), 0);
        const FlowRecord& r = row(1);
        EXPECT_EQ(lib.flow().label(1), "DebugL_err_label");
        EXPECT_EQ(r.count, i);
        EXPECT_EQ(r.status, 56);
        EXPECT_EQ(r.attention & 0x800010u, 0x800010u);
        EXPECT_EQ(r.state & 0x10u, 0x10u);
    }
    EXPECT_NE(winmsg().find("DebugL_err_label:[error] : [ 2 / 2 ] : : Must be: Label different of  ( NULL   or   only "
                            "Space )\r\n"),
              std::string::npos);
    EXPECT_EQ(ui.attentions.back().title, "DebugL(Label) Attention error");
    EXPECT_EQ(ui.attentions.back().text, "Label: DebugL_err_label");
}

// The options string is rewritten in place: letters upper-cased and blanks removed, so "+s -w"
// becomes "+S-W". Each case reuses row 2 under label "B". "+S-S" gives the same bits as "+S".
TEST_F(LibraryTest, OptionsAreRewrittenAndSetOverrides) {
    std::string opts = "+s -w";
    qv::debugl(lib, opts, "A", "m");
    EXPECT_EQ(opts, "+S-W");
    EXPECT_EQ(row(1).attention & 0xC, 0xCu);
    EXPECT_EQ(row(1).attention & 0xC0000, 0x80000u);

    struct Case {
        const char* options;
        uint32_t s_bits;
    } cases[] = {{"+S", 0xC}, {"-S", 0x8}, {"", 0x0}, {"+S-S", 0xC}, {"+SW", 0xC}};
    for (const auto& c : cases) {
        std::string o = c.options;
        qv::debugl(lib, o, "B", "m");
        EXPECT_EQ(row(2).attention & 0xC, c.s_bits) << c.options;
    }
    // "+SW" names S only: W has no sign of its own.
    EXPECT_EQ(row(2).attention & 0xC0000, 0u);
}

// Capacity starts at 10 and becomes 20 when the tenth label registers; the eleventh fits. A
// carriage return is stored as "<0D>". Repeating "a\rb" returns its count, 2. The two near-copies
// each take a new row: 11 + 1 + 2 = 14.
TEST_F(LibraryTest, RegistrationGrowsTableAndKeepsControlCharactersVisible) {
    for (int i = 1; i <= 9; ++i) debugl("-W", "label" + std::to_string(i), "");
    EXPECT_EQ(lib.flow().capacity(), 10);
    debugl("-W", "label10", "");
    EXPECT_EQ(lib.flow().capacity(), 20);
    debugl("-W", "label11", "");
    EXPECT_EQ(lib.flow().capacity(), 20);

    debugl("-W", "a\rb", "");
    EXPECT_EQ(lib.flow().label(12), "a<0D>b");
    EXPECT_EQ(debugl("-W", "a\rb", ""), 2);
    // Case-sensitive and untrimmed.
    debugl("-W", "A<0D>B", "");
    debugl("-W", " a<0D>b", "");
    EXPECT_EQ(qv::gettotflow(lib), 14);
}

// The index finds every label at its row through many growths: labels of every length up to
// 40 bytes, labels that differ in one byte at any position or only in case, and the empty one.
TEST(FlowTableIndex, EveryLabelAtItsRowInRegistrationOrder) {
    // Labels of length 0 to 40 with one byte changed at each position, plus 20000 numbered labels,
    // so the table grows many times. sort and unique drop duplicates; the fixed seed 12 gives a
    // repeatable shuffle.
    FlowTable t;
    std::vector<std::string> labels;
    for (size_t n = 0; n <= 40; ++n)
        for (size_t at = 0; at < std::max<size_t>(n, 1); ++at)
            for (char c : {'a', 'A', 'b', '\x01', '\xFF'}) {
                std::string s(n, 'a');
                if (n > 0) s[at] = c;
                labels.push_back(s);
            }
    for (int i = 0; i < 20000; ++i) labels.push_back("label_" + std::to_string(i * 7919));
    std::sort(labels.begin(), labels.end());
    labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
    std::shuffle(labels.begin(), labels.end(), std::mt19937(12));

    // Each label must be absent before append, and append must return the next 1-based row.
    for (size_t i = 0; i < labels.size(); ++i) {
        ASSERT_EQ(t.find(labels[i]), 0) << i;
        ASSERT_EQ(t.append(labels[i]), int32_t(i + 1));
    }
    EXPECT_EQ(t.count(), int32_t(labels.size()));
    for (size_t i = 0; i < labels.size(); ++i) {
        ASSERT_EQ(t.find(labels[i]), int32_t(i + 1)) << i;
        ASSERT_EQ(t.label(int32_t(i + 1)), labels[i]);
    }
    // Not registered: found nowhere.
    for (const char* missing : {"label_-1", "LABEL_0", "label_0 ", " label_0", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})
        EXPECT_EQ(t.find(missing), 0) << missing;
}

// The first call copies the default switches into row 1. After the four switch exports, a second
// call with the same label shows the new switches in that row and in column 6. debugfy returns one
// more than debugsn did.
TEST_F(LibraryTest, SwitchesAreCopiedIntoRowsAtRegistration) {
    debugl("-W", "A", "");
    EXPECT_EQ(row(1).attention & 0x100001, 0x100001u);
    int32_t m = qv::debugsn(lib);
    EXPECT_EQ(qv::debugfy(lib), m + 1);
    qv::debugwy(lib);
    qv::debugen(lib);
    debugl("-W", "A", "");
    EXPECT_EQ(row(1).attention & 0x110001, 0x10000u);
    EXPECT_EQ(row(1).state & 1, 1u);
    OwnedStringArray t(1, 1, 0, 12);
    build_flow_rows(lib.flow(), t);
    EXPECT_EQ(t.get(1, 6), "EN  :FY  :SN>Yes  :WY>Yes");
}

// build_flow_rows fills one string row per label: column 0 is the row number right-aligned in 4
// characters, column 1 in 9, column 2 the label, and column 7 the options as given, each sign and
// letter separated by a blank.
TEST_F(LibraryTest, RowBuilderColumns) {
    debugl("+s-w+i-f", "Row", "");
    OwnedStringArray t(1, 1, 0, 12);
    build_flow_rows(lib.flow(), t);
    EXPECT_EQ(t.get(1, 0), "   1");
    EXPECT_EQ(t.get(1, 1), "        1");
    EXPECT_EQ(t.get(1, 2), "Row");
    EXPECT_EQ(t.get(1, 3), "L");
    EXPECT_EQ(t.get(1, 4), "   1");
    EXPECT_EQ(t.get(1, 5), std::string(8, '\0'));
    EXPECT_EQ(t.get(1, 6), "EY  :FN  :SY>Yes  :WN>Yes");
    EXPECT_EQ(t.get(1, 7), "+S -W +I -F");
    EXPECT_EQ(t.get(1, 8), "");
    EXPECT_EQ(t.get(1, 11), "Disabled");
    EXPECT_EQ(status_name(0), "");
    EXPECT_EQ(status_name(41), "AB(err)");
    EXPECT_EQ(status_name(71), "C(cmp.)");
}

// Key names ignore case and text after an apostrophe is dropped. The line that starts with one
// leaves the font size at 8. Values keep the blank after the comma and are upper-cased. "=" is no
// separator, so the left edge stays 0. A line naming two keys sets both. "&H" reads hex. The
// garbage line changes nothing.
TEST_F(LibraryTest, ConfigurationKeys) {
    lib.apply_config_text(
        "watchdog,25 ' a comment\r\n"
        "'FontSize,99\r\n"
        "FontName, Courier New\n"
        "FirstFile, log.txt\r"
        "XLeftUpWinMsg=40\r\n"
        "WidthWinMsg HighWinMsg,300\r\n"
        "ForeGroundWinMsg,&HFF00\r\n"
        "garbage \x01\x02\xff line, 7");
    const auto& s = lib.counters();
    EXPECT_EQ(s.dog_limit, 25);
    EXPECT_EQ(s.dog_countdown, 25);
    EXPECT_EQ(s.dog_disabled, 0);
    EXPECT_EQ(lib.config().font_size, 8);
    EXPECT_EQ(lib.config().font_name, " COURIER NEW");
    EXPECT_EQ(lib.log_files().top(), " LOG.TXT");
    EXPECT_EQ(lib.log_files().first_known(), " LOG.TXT");
    EXPECT_EQ(lib.config().winmsg_left, 0);
    EXPECT_EQ(lib.config().winmsg_width, 300);
    EXPECT_EQ(lib.config().winmsg_height, 300);
    EXPECT_EQ(lib.config().winmsg_fore, 0xFF00u);
    // A zero limit disables the watchdog.
    lib.apply_config_text("WatchDog, 0");
    EXPECT_EQ(lib.counters().dog_disabled, 1);
}

TEST_F(LibraryTest, ConfigurationFileIsReadAtStartUp) {
    {
        // The inner block closes the stream, so the file is complete before a Library reads it.
        std::ofstream("Quorvale.Cfg", std::ios::binary) << "YLeftUpWinMsg,77\r\nBackGroundWinMsg,16777215";
    }
    ScriptedUi ui2;
    Library fresh(ui2);
    fresh.first_call_init();
    EXPECT_EQ(fresh.config().winmsg_top, 77);
    EXPECT_EQ(fresh.config().winmsg_back, 16777215u);
    // Many lines of noise: still read, no crash.
    {
        std::ofstream f("Quorvale.Cfg", std::ios::binary);
        for (int i = 0; i < 100000; ++i) f << "noise line " << i << "\n";
        // The key is on the last line, with no line end, after 100000 lines of noise.
        f << "HighWinMsg,123";
    }
    Library big(ui2);
    big.first_call_init();
    EXPECT_EQ(big.config().winmsg_height, 123);
}

// Each batch adds its own line plus an empty one: 1000 batches give 2000 line ends. Keeping 990
// keeps 495 batches, 505 through 999, so "505" comes first.
TEST_F(LibraryTest, WindowMessageKeepsTheLast990LineEnds) {
    std::vector<std::string> batch{"x\r\n"};
    for (int i = 0; i < 1000; ++i) {
        batch[0] = std::to_string(i) + "\r\n";
        qv::putwinmsg(lib, batch);
    }
    const std::string t = winmsg();
    size_t ends = 0;
    for (size_t p = 0; (p = t.find("\r\n", p)) != std::string::npos; p += 2) ++ends;
    EXPECT_EQ(ends, 990u);
    EXPECT_EQ(t.substr(0, 5), "505\r\n");
    EXPECT_TRUE(ui.delta_ok);
    EXPECT_EQ(lib.windows().message.line_limit(), 990);
}

TEST_F(LibraryTest, WindowMessageKeepsAtMost120000Characters) {
    std::string big(50000, 'y');
    // Five batches of over 50000 characters pass the limit, so the oldest text is dropped. The
    // last batch and its closing empty line stay at the end.
    for (int i = 0; i < 5; ++i) qv::putwinmsg(lib, {big + "\r\n", "z\r\n"});
    EXPECT_LE(winmsg().size(), 120000u);
    EXPECT_EQ(winmsg().substr(winmsg().size() - 5), "z\r\n\r\n");
    EXPECT_TRUE(ui.delta_ok);
    // A foreign text from WINDOMESSAGE makes the next batch resend the whole text.
    qv::window_message(lib, "other");
    qv::putwinmsg(lib, {"q\r\n"});
    EXPECT_EQ(ui.winmsg_texts.back(), winmsg());
    EXPECT_TRUE(ui.delta_ok);
}

TEST_F(LibraryTest, WindowMessageDrawnWhenTheShellSaysSo) {
    qv::putwinmsg(lib, {"first\r\n"});  // the first batch creates the window at once
    ASSERT_EQ(ui.winmsg_texts.size(), 1u);
    // Deferred batches, more than the window holds: one update brings all of them.
    ui.defer_winmsg = true;
    for (int i = 0; i < 1500; ++i) qv::putwinmsg(lib, {"line " + std::to_string(i) + "\r\n"});
    EXPECT_EQ(ui.winmsg_texts.size(), 1u);
    ui.defer_winmsg = false;
    lib.events().on_window_message_due();
    ASSERT_EQ(ui.winmsg_texts.size(), 2u);
    EXPECT_EQ(ui.winmsg_texts.back(), winmsg());
    EXPECT_EQ(winmsg().substr(0, 13), "line 1005\r\n\r\n");
    lib.events().on_window_message_due();  // nothing new, nothing drawn
    EXPECT_EQ(ui.winmsg_texts.size(), 2u);
    // A few deferred batches: handed over as a change.
    ui.defer_winmsg = true;
    // Seven small batches fit the window, so the update is handed over as a change and not as the
    // whole text.
    for (int i = 0; i < 7; ++i) qv::putwinmsg(lib, {"more " + std::to_string(i) + "\r\n", "and more\r\n"});
    ui.defer_winmsg = false;
    lib.events().on_window_message_due();
    EXPECT_EQ(ui.winmsg_texts.back(), winmsg());
    EXPECT_FALSE(ui.last_update_whole);
    // WINDOMESSAGE's text waits like a batch; once shown, the next update is the whole text.
    ui.defer_winmsg = true;
    // Once the direct text "own" is shown, the next batch is drawn as the whole library text,
    // replacing it.
    qv::window_message(lib, "own");
    ui.defer_winmsg = false;
    lib.events().on_window_message_due();
    EXPECT_EQ(ui.winmsg_texts.back(), "own");
    qv::putwinmsg(lib, {"next\r\n"});
    EXPECT_EQ(ui.winmsg_texts.back(), winmsg());
    EXPECT_TRUE(ui.last_update_whole);
    // A batch after a direct text that was not shown yet: the library's text is what shows.
    ui.defer_winmsg = true;
    qv::window_message(lib, "never shown");
    qv::putwinmsg(lib, {"last\r\n"});
    ui.defer_winmsg = false;
    lib.events().on_window_message_due();
    EXPECT_EQ(ui.winmsg_texts.back(), winmsg());
    EXPECT_TRUE(ui.delta_ok);
}

TEST_F(LibraryTest, FileWriterHeaderAppendAndEmptyBatch) {
    // The file is created with its header only when the batch is written. The header shows the
    // master counter, here 3. Empty strings write nothing, so the file holds the header alone.
    qv::debugfy(lib);
    qv::debugfy(lib);
    qv::putfilelog(lib, {"", ""});
    EXPECT_EQ(read_file("Quorvale_Log.Txt"), "Master Counter:  3 \r\n");
    // A batch whose last line has no line end gets one in the file, so the next batch
    // starts on a line of its own.
    qv::putfilelog(lib, {"a\r\n", "", "b", "", ""});
    EXPECT_EQ(read_file("Quorvale_Log.Txt"), "Master Counter:  3 \r\na\r\nb\r\n");
    // Window only: a PUTWINMSG batch never reaches the file.
    qv::putwinmsg(lib, {"w\r\n"});
    EXPECT_EQ(read_file("Quorvale_Log.Txt"), "Master Counter:  3 \r\na\r\nb\r\n");
}

TEST_F(LibraryTest, OptionsRouteOutputAgainstTheSwitches) {
    // "-S-W" keeps the line out of the window. "+F" writes to the file although the file switch is
    // off.
    debugl("-S-W", "quiet", "q");
    EXPECT_EQ(winmsg().find("quiet"), std::string::npos);
    debugl("+F-W", "tofile", "f");
    EXPECT_NE(read_file("Quorvale_Log.Txt").find("tofile:[Message]"), std::string::npos);
    // Error bits send the error label to the file although the file switch is off.
    debugl("-W", "", "");
    EXPECT_NE(read_file("Quorvale_Log.Txt").find("DebugL_err_label"), std::string::npos);
}

// The path's directory does not exist, so writing fails and the error box text begins with the
// path. Because the file is not marked started, the next call tries again. That call still counts
// the label, returning 2.
TEST_F(LibraryTest, UnwritableLogFileIsReportedAndNotMarkedStarted) {
    qv::debugfb(lib, (dir_ / "no_such_dir" / "log.txt").string());
    qv::debugfy(lib);
    debugl("-W", "A", "m");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Error_Write_file");
    EXPECT_EQ(ui.boxes[0].text.rfind("Error on write file:" + (dir_ / "no_such_dir" / "log.txt").string() +
                                         "\r\nType error:",
                                     0),
              0u);
    EXPECT_FALSE(lib.log_files().started((dir_ / "no_such_dir" / "log.txt").string()));
    EXPECT_EQ(debugl("-W", "A", "m"), 2);
}

// Each batch reaches the log file's port in one opening; a small batch is one write of all its
// bytes (the header of a new file a write of its own); a file whose creation succeeded counts
// as started even when the write after it failed.
TEST_F(LibraryTest, LogFileGetsOneWritePerBatchThroughItsPort) {
    // MemoryLogFile records each opening with its name, whether it was created, and its writes.
    // The first batch creates the file and writes the header and the line separately. The second
    // batch opens without creating and writes both wrapped lines at once.
    MemoryLogFile port;
    lib.set_log_file(port);
    qv::debugfy(lib);
    debugl("-W-S", "A", "m");
    debugl("-W-S", "A", std::string(150, 'x'));
    ASSERT_EQ(port.openings.size(), 2u);
    EXPECT_EQ(port.openings[0].name, "Quorvale_Log.Txt");
    EXPECT_TRUE(port.openings[0].create);
    EXPECT_EQ(port.openings[0].writes, (std::vector<std::string>{"Master Counter:  2 \r\n", "A:[Message] : [ 1 / 2 ] : m\r\n"}));
    EXPECT_FALSE(port.openings[1].create);
    const std::string wrapped = "A:[Message] : [ 2 / 3 ] : " + std::string(150, 'x');
    EXPECT_EQ(port.openings[1].writes,
              std::vector<std::string>{wrapped.substr(0, 104) + "\r\n" + std::string(12, ' ') + wrapped.substr(104) + "\r\n"});

    // Writes so far: header, line, wrapped batch. Other.Txt's header is the fourth and its first
    // line the fifth, which fails. The file keeps only its header, and the next opening does not
    // create it again.
    port.fail_write_number = 5;  // the first line of the next file, after its header
    port.write_failure = {"write", "(5) denied"};
    qv::debugfb(lib, "Other.Txt");
    debugl("-W-S", "A", "m");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Error on write file:Other.Txt\r\nType error:write (5) denied");
    EXPECT_EQ(port.files["Other.Txt"], "Master Counter:  5 \r\n");
    debugl("-W-S", "A", "m");
    EXPECT_FALSE(port.openings.back().create);
    EXPECT_EQ(port.openings.back().name, "Other.Txt");
}

// debugfb pushes a name and returns the top name. Repeating the top name or giving a blank one
// pushes nothing. debugft pops and returns the new top, but never removes the first entry. So
// "one" was written to second.txt before the pop.
TEST_F(LibraryTest, LogFileStack) {
    qv::debugfy(lib);
    EXPECT_EQ(qv::debugfb(lib, "second.txt"), "second.txt");
    EXPECT_EQ(qv::debugfb(lib, "second.txt"), "second.txt");
    EXPECT_EQ(qv::debugfb(lib, "   "), "second.txt");
    debugl("-W", "A", "one");
    EXPECT_EQ(qv::debugft(lib), "Quorvale_Log.Txt");
    EXPECT_EQ(qv::debugft(lib), "Quorvale_Log.Txt");
    qv::debugfb(lib, "second.txt");
    debugl("-W", "A", "two");
    const std::string log = read_file("second.txt");
    EXPECT_NE(log.find("one"), std::string::npos);
    EXPECT_NE(log.find("two"), std::string::npos);
    // After 25 pushes, debugft removes f24 and returns f23.
    for (int i = 0; i < 25; ++i) qv::debugfb(lib, "f" + std::to_string(i));
    EXPECT_GE(lib.log_files().capacity(), 26);
    EXPECT_EQ(qv::debugft(lib), "f23");
}

TEST_F(LibraryTest, DebugDyAndMasterWatchdogExports) {
    // Each debugdy returns the limit in force before it, 0 the first time, and re-enables the
    // watchdog that debugdn turned off. An empty value sets 50, 2.5 sets 2, and the string "9"
    // sets 0.
    struct Case {
        VariantValue value;
        int32_t result, limit;
    } cases[] = {{variant_empty(), 0, 50}, {variant_i32(20), 50, 20}, {variant_double(2.5), 20, 2},
                 {variant_string("9"), 2, 0}};
    for (auto& c : cases) {
        qv::debugdn(lib);
        EXPECT_EQ(qv::debugdy(lib, c.value), c.result);
        EXPECT_EQ(lib.counters().dog_limit, c.limit);
        EXPECT_EQ(qv::getmasterdog(lib), c.limit);
        EXPECT_EQ(lib.counters().dog_disabled, 0);
    }
    // With a limit of 50, debugsy leaves the master watchdog at 49, and debugdn returns that
    // value.
    qv::debugdy(lib, variant_i32(50));
    qv::debugsy(lib);
    EXPECT_EQ(qv::getmasterdog(lib), 49);
    EXPECT_EQ(qv::debugdn(lib), 49);
    EXPECT_EQ(qv::debugey(lib), 0);
    EXPECT_EQ(qv::getmastercounter(lib), 2);
}

TEST_F(LibraryTest, FlowAccessExports) {
    // Flow access off: the next call opens no window, and flowaccessy returns 0 because none is
    // open yet. When flow access is on, the call after flowaccessy opens the window. Both exports
    // then return its handle, and flowaccessn destroys it.
    EXPECT_EQ(qv::flowaccessn(lib), 0);
    debugl("-W", "A", "");
    EXPECT_EQ(ui.flow_access_opened, 0);
    EXPECT_EQ(qv::flowaccessy(lib), 0);
    debugl("-W", "A", "");
    EXPECT_EQ(ui.flow_access_opened, 1);
    EXPECT_EQ(qv::flowaccessy(lib), ui.flow_access_handle);
    EXPECT_EQ(qv::flowaccessn(lib), ui.flow_access_handle);
    EXPECT_EQ(ui.flow_access_destroyed, 1);
    EXPECT_EQ(lib.windows().flow_access_state, 0);
}

}  // namespace
}  // namespace qv::test
