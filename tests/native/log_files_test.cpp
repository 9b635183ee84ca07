// The log files alone: the stack of names, the started list and the writer over a port in
// memory, with no library around them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/log_files.h"
#include "memory_log_file.h"

namespace qv::test {
namespace {

// Collects what the writer reports, one text/title pair for each call of the sink, so a test can
// count the boxes and check their wording.
struct Reported {
    std::vector<std::pair<std::string, std::string>> boxes;
    LogFiles::Report sink() {
        // The lambda captures this, so the Reported object must outlive every write that was given
        // its sink.
        return [this](const std::string& text, const std::string& title) { boxes.emplace_back(text, title); };
    }
};

TEST(LogFilesPart, TheStackKeepsItsLastName) {
    LogFiles f;
    EXPECT_EQ(f.top(), "Quorvale_Log.Txt");
    EXPECT_EQ(f.push("second.txt"), "second.txt");
    EXPECT_EQ(f.push("second.txt"), "second.txt");
    // A name of blanks only leaves the top as it is. Pushing the name already on top adds nothing
    // either, so the depth stays 2.
    EXPECT_EQ(f.push("   "), "second.txt");
    EXPECT_EQ(f.depth(), 2u);
    // Popping past the first name keeps returning it, because the first name is never taken off
    // the stack.
    EXPECT_EQ(f.pop(), "Quorvale_Log.Txt");
    EXPECT_EQ(f.pop(), "Quorvale_Log.Txt");
    EXPECT_EQ(f.known_count(), 2u) << "a name once pushed stays known";
    EXPECT_EQ(f.capacity(), 10);
    for (int i = 0; i < 25; ++i) f.push("f" + std::to_string(i));
    EXPECT_EQ(f.capacity(), 30);
    // Each pop returns the new top, which is f23, the name under the last one pushed.
    EXPECT_EQ(f.pop(), "f23");
    f.name_first("First.Txt");
    EXPECT_EQ(f.first_known(), "First.Txt");
}

TEST(LogFilesPart, AFileIsCreatedOnceWithItsHeaderThenAppended) {
    LogFiles f;
    MemoryLogFile port;
    Reported r;
    // The started list is checked against "Quorvale_Log.Txt" without regard to case.
    EXPECT_FALSE(f.started("QUORVALE_LOG.TXT"));
    EXPECT_EQ(f.write({"one\r\n"}, {5, 0, 0}, port, r.sink()), 1);
    EXPECT_TRUE(f.started("QUORVALE_LOG.TXT"));
    // The header is written only when the file is created, so the counter 9 here never shows.
    // "two" gets a line end, and the empty elements add nothing.
    EXPECT_EQ(f.write({"two", "", ""}, {9, 0, 0}, port, r.sink()), 1);
    EXPECT_EQ(port.files["Quorvale_Log.Txt"], "Master Counter:  5 \r\none\r\ntwo\r\n");
    EXPECT_TRUE(r.boxes.empty());
    // Stamped: one stamp for the batch, before every line.
    f.push("Stamped.Txt");
    // The stamp comes from the port's default clock: 9 h, 5 min, 7 s and 42 ms give
    // "09:05:07.042". The header line is stamped as well.
    EXPECT_EQ(f.write({"a\r\nb\r\n"}, {3, kLogTimeOnly, 0}, port, r.sink()), 1);
    EXPECT_EQ(port.files["Stamped.Txt"], "09:05:07.042 Master Counter:  3 \r\n09:05:07.042 a\r\n09:05:07.042 b\r\n");
}

TEST(LogFilesPart, AFailedWriteIsReportedAndLeavesNothingOfTheBatch) {
    LogFiles f;
    MemoryLogFile port;
    Reported r;
    // Write 1 is the header and write 2 is the batch. The 3 bytes that write 2 lets through are
    // cut back, so only the header stays.
    port.fail_write_number = 2;  // the header goes through, the batch does not
    port.short_bytes = 3;
    EXPECT_EQ(f.write({"lost\r\n"}, {7, 0, 0}, port, r.sink()), 0);
    EXPECT_EQ(port.files["Quorvale_Log.Txt"], "Master Counter:  7 \r\n");
    ASSERT_EQ(r.boxes.size(), 1u);
    // The box text is built from "Error on write file:" and the file name, then "Type error:" with
    // the failure's kind and message.
    EXPECT_EQ(r.boxes[0].first,
              "Error on write file:Quorvale_Log.Txt\r\nType error:write (112) There is not enough space on the disk.");
    EXPECT_EQ(r.boxes[0].second, "Error_Write_file");
}

TEST(LogFilesPart, TheDebuggerGetsTheBatchWithZeroBytesAsBlanks) {
    MemoryLogFile port;
    // The elements are joined into one text for a single call, and the zero byte in the second
    // element becomes a blank.
    send_to_debugger({"a", std::string("b\0c\r\n", 5)}, port);
    ASSERT_EQ(port.debug_texts.size(), 1u);
    EXPECT_EQ(port.debug_texts[0], "ab c\r\n");
    // With no debugger listening, nothing is handed over.
    port.debugger = false;
    send_to_debugger({"x\r\n"}, port);
    EXPECT_EQ(port.debug_texts.size(), 1u);
}

}  // namespace
}  // namespace qv::test
