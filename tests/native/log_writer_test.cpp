// The log-file writer through its port: bounded writes, a failed batch set back, time stamps,
// the size limit with its renamed file, the debugger's copy of every batch, the three
// configuration keys, and an allocation failure told instead of lost.
#include <atomic>
#include <cstdlib>
#include <new>

#include "library_fixture.h"
#include "memory_log_file.h"
#include "values/memory_dump.h"

#if defined(__SANITIZE_ADDRESS__)
#define QV_INJECTS_ALLOCATION_FAILURES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_INJECTS_ALLOCATION_FAILURES 0
#endif
#endif
#ifndef QV_INJECTS_ALLOCATION_FAILURES
#define QV_INJECTS_ALLOCATION_FAILURES 1
#endif

// Allocations of at least this many bytes fail while it is not 0 (an injected lack of memory).
static std::atomic<size_t> g_fail_allocations_from{0};

#if QV_INJECTS_ALLOCATION_FAILURES
// Not under AddressSanitizer: its own operator new serves the runtime's allocations, and what
// it allocates would come back to these.
void* operator new(size_t n) {
    const size_t limit = g_fail_allocations_from.load(std::memory_order_relaxed);
    if (limit != 0 && n >= limit) throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#endif

namespace qv::test {
namespace {

class LogWriter : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        lib.set_log_file(port);
        qv::flowaccessn(lib);
        qv::debugdn(lib);
        qv::debugfy(lib);  // the master counter is 1 after these
    }
    // PUTFILELOG of the given lines.
    void put(const std::vector<std::string>& lines) { qv::putfilelog(lib, lines); }
    std::string& log() { return port.files["Quorvale_Log.Txt"]; }
    MemoryLogFile port;
};

TEST_F(LibraryTest, LogKeysInTheConfiguration) {
    const struct {
        const char* text;
        int32_t debug_output, log_time, log_max_kb;
    } cases[] = {
        {"", 0, 0, 0},
        {"DebugOutput,1", 1, 0, 0},
        {"debugoutput, 1 ' to the debugger", 1, 0, 0},
        {"' DebugOutput,1", 0, 0, 0},
        {"DebugOutput=1", 0, 0, 0},  // no comma: the whole line is the value, which holds no number
        {"LogTime,1", 0, 1, 0},
        {"LOGTIME,2", 0, 2, 0},
        {"LogTime,1.6", 0, 2, 0},  // rounded
        {"LogMaxKB,64", 0, 0, 64},
        {"LogMaxKB,2000000", 0, 0, 2000000},
        {"LogMaxKB,2000001", 0, 0, 0},  // out of range: ignored
        {"LogMaxKB,0", 0, 0, 0},
        {"LogMaxKB,-5", 0, 0, 0},
        {"LogMaxKB,many", 0, 0, 0},
        {"LogMaxKB,64\r\nLogMaxKB,0", 0, 0, 64},  // a bad value later changes nothing
        {"LogMaxKB,64\nLogMaxKB,128", 0, 0, 128},
        {"DebugOutput,1\r\nDebugOutput,0", 0, 0, 0},
        {"LogTime,2 DebugOutput LogMaxKB,1", 2, 2, 2},  // one line naming three keys
    };
    for (const auto& c : cases) {
        lib.first_call_init("");
        lib.apply_config_text(c.text);
        EXPECT_EQ(lib.config().debug_output, c.debug_output) << c.text;
        EXPECT_EQ(lib.config().log_time, c.log_time) << c.text;
        EXPECT_EQ(lib.config().log_max_kb, c.log_max_kb) << c.text;
    }
}

TEST_F(LogWriter, WithoutTheKeysNothingChanges) {
    debugl("-S", "A", "one");
    put({"direct\r\n", "", ""});
    EXPECT_EQ(log(), "Master Counter:  2 \r\nA:[Message] : [ 1 / 2 ] : one\r\ndirect\r\n");
    EXPECT_TRUE(port.debug_texts.empty());
    EXPECT_TRUE(port.renames.empty());
    EXPECT_EQ(winmsg(), "");
}

TEST_F(LogWriter, TimeStampsBeforeEveryLineOneForEachBatch) {
    lib.apply_config_text("LogTime,1");
    debugl("-S", "A", "one");
    port.now = {2027, 1, 2, 23, 59, 59, 999};
    // Two lines in one element, and an element without a line end that the next one ends.
    put({"x\r\ny\r\n", "no end ", "then the end\r\n"});
    port.now = {2027, 1, 3, 0, 0, 0, 5};
    put({"last without end"});
    EXPECT_EQ(log(),
              "09:05:07.042 Master Counter:  2 \r\n"
              "09:05:07.042 A:[Message] : [ 1 / 2 ] : one\r\n"
              "23:59:59.999 x\r\n"
              "23:59:59.999 y\r\n"
              "23:59:59.999 no end then the end\r\n"
              "00:00:00.005 last without end\r\n");
    EXPECT_EQ(winmsg(), "") << "the Window Message has no stamps";

    lib.apply_config_text("LogTime,2");
    qv::debugfb(lib, "Dated.Txt");
    port.now = {2027, 3, 4, 5, 6, 7, 8};
    debugl("-S", "B", "two");
    EXPECT_EQ(port.files["Dated.Txt"],
              "2027-03-04 05:06:07.008 Master Counter:  6 \r\n"
              "2027-03-04 05:06:07.008 B:[Message] : [ 1 / 6 ] : two\r\n");

    lib.apply_config_text("LogTime,3");  // no such form: no stamps
    debugl("-S", "B", "three");
    EXPECT_TRUE(port.files["Dated.Txt"].ends_with("\r\nB:[Message] : [ 2 / 7 ] : three\r\n"));
}

// A large batch goes to the file in pieces of at most 1 MB, cut at line ends where the lines
// allow; the file gets the same bytes.
TEST_F(LogWriter, LargeBatchInBoundedPieces) {
    put({"start\r\n"});
    std::vector<std::string> lines;
    std::string expected;
    for (int i = 0; i < 30000; ++i) {
        lines.push_back("line " + std::to_string(i) + std::string(90, '.') + "\r\n");
        expected += lines.back();
    }
    const std::string huge(2500000, 'h');
    lines.push_back(huge + "\r\n");
    expected += huge + "\r\n";
    put(lines);
    ASSERT_EQ(port.openings.size(), 2u);
    std::string joined;
    for (const auto& w : port.openings[1].writes) {
        EXPECT_LE(w.size(), size_t(1) << 20);
        joined += w;
    }
    EXPECT_TRUE(joined == expected);
    // Every piece ends a line, except the pieces cut from the line longer than a piece.
    for (const auto& w : port.openings[1].writes) EXPECT_TRUE(w.ends_with("\r\n") || w.size() == size_t(1) << 20);
    EXPECT_TRUE(log() == "Master Counter:  2 \r\nstart\r\n" + expected);  // no diff of megabytes
}

// A write that stops short fails the batch: the file is set back to its length before the
// batch, the box tells the write's cause, and the next batch starts on a line of its own.
TEST_F(LogWriter, ShortWriteLeavesNothingOfTheBatch) {
    put({"first\r\n"});
    const std::string before = log();
    port.fail_write_number = 3;  // header, first, then the next batch's only piece
    port.short_bytes = 7;
    put({std::string(700, 'a') + "\r\n", std::string(700, 'b') + "\r\n"});
    EXPECT_EQ(port.openings.back().cut_back_keep, 0u);
    EXPECT_EQ(log(), before);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Error_Write_file");
    EXPECT_EQ(ui.boxes[0].text,
              "Error on write file:Quorvale_Log.Txt\r\nType error:write (112) There is not enough space on the disk.");
    put({"next\r\n"});
    EXPECT_EQ(log(), before + "next\r\n");
}

TEST_F(LogWriter, SizeLimitRenamesTheFileAndStartsANewOne) {
    lib.apply_config_text("LogMaxKB,1");
    const std::string header = "Master Counter:  2 \r\n";  // 20 bytes
    const std::string l498 = std::string(498, 'a') + "\r\n";
    put({l498});  // 520 bytes
    put({l498});  // 1020 bytes: still within 1024
    EXPECT_TRUE(port.renames.empty());
    put({"0123456\r\n"});  // 1029 would be past the limit
    ASSERT_EQ(port.renames.size(), 1u);
    EXPECT_EQ(port.renames[0], std::make_pair(std::string("Quorvale_Log.Txt"), std::string("Quorvale_Log.Txt.1")));
    EXPECT_EQ(port.files["Quorvale_Log.Txt.1"], header + l498 + l498);
    EXPECT_EQ(log(), "Master Counter:  4 \r\n0123456\r\n");
    // A batch larger than the limit goes whole into a fresh file; the older ".1" is replaced.
    const std::string big = std::string(3000, 'b') + "\r\n";
    put({big});
    EXPECT_EQ(port.files["Quorvale_Log.Txt.1"], "Master Counter:  4 \r\n0123456\r\n");
    EXPECT_EQ(log(), "Master Counter:  5 \r\n" + big);
    // The next batch finds a file past the limit and starts another.
    put({"x\r\n"});
    EXPECT_EQ(port.files["Quorvale_Log.Txt.1"], "Master Counter:  5 \r\n" + big);
    EXPECT_EQ(log(), "Master Counter:  6 \r\nx\r\n");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(LogWriter, FailedRenameIsReportedAndTheWriterGoesOnAppending) {
    lib.apply_config_text("LogMaxKB,1");
    put({std::string(1000, 'a') + "\r\n"});
    port.rename_failure = LogFile::Failure{"rename", "(5) Access denied."};
    put({"more\r\n"});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Error on write file:Quorvale_Log.Txt\r\nType error:rename (5) Access denied.");
    EXPECT_EQ(log(), "Master Counter:  2 \r\n" + std::string(1000, 'a') + "\r\nmore\r\n");
    EXPECT_FALSE(port.files.count("Quorvale_Log.Txt.1"));
}

TEST_F(LogWriter, DebuggerGetsEveryBatchInPiecesCutAtLineEnds) {
    lib.apply_config_text("DebugOutput,1");
    debugl("-S", "A", "one");  // file on: the header is not sent
    EXPECT_EQ(port.debug_texts, std::vector<std::string>{"A:[Message] : [ 1 / 2 ] : one\r\n"});
    qv::debugfn(lib);
    debugl("-S", "A", "two");  // neither window nor file
    debugl("", "A", "three");  // window only
    EXPECT_EQ(port.debug_texts.size(), 3u);
    EXPECT_EQ(port.debug_texts[1], "A:[Message] : [ 2 / 4 ] : two\r\n");
    EXPECT_EQ(port.debug_texts[2], "A:[Message] : [ 3 / 5 ] : three\r\n");
    port.debugger = false;  // nobody listens: nothing is handed over
    debugl("-S", "A", "four");
    EXPECT_EQ(port.debug_texts.size(), 3u);
    port.debugger = true;

    // 100 lines of 100 bytes: 40 whole lines fill 4,000 bytes.
    port.debug_texts.clear();
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) lines.push_back(std::string(98, char('0' + i % 10)) + "\r\n");
    lines.push_back(std::string(9000, 'L') + "\r\n");  // a line longer than a piece
    lines.push_back("no end");
    lines.push_back("");
    put(lines);
    auto run = [&](int from, int to) {
        std::string t;
        for (int i = from; i < to; ++i) t += lines[size_t(i)];
        return t;
    };
    const std::vector<std::string> expected = {run(0, 40), run(40, 80), run(80, 100), std::string(4000, 'L'),
                                               std::string(4000, 'L'), std::string(1000, 'L') + "\r\nno end\r\n"};
    EXPECT_EQ(port.debug_texts, expected);
}

TEST_F(LogWriter, DebuggerGetsTheUnattendedReviewLines) {
    lib.apply_config_text("DebugOutput,1\r\nUnattended,1");
    debugl("+W", "Stop", "here");
    EXPECT_EQ(port.debug_texts,
              (std::vector<std::string>{"Stop:[Message] : [ 1 / 2 ] : here\r\n",
                                        "Unattended:[Attention] DebugL Attention wait : Label: Stop => Continue\r\n"}));
    // What the debugger got is what the log file holds after its header.
    EXPECT_EQ(log(), "Master Counter:  2 \r\n" + port.debug_texts[0] + port.debug_texts[1]);
}

TEST_F(LogWriter, AllocationFailureIsToldAndLaterCallsWork) {
    if (!QV_INJECTS_ALLOCATION_FAILURES) GTEST_SKIP() << "no injected allocation failures under AddressSanitizer";
    const std::vector<uint8_t> block(512 * 1024, 0x41);
    std::string opts = "-S";
    g_fail_allocations_from = 1 << 20;  // the dump's list of lines needs more
    const int32_t r = lib.guarded("DEBUGM", int32_t(7), [&] { return qv::debugm(lib, opts, "Big", 0x1000, block); });
    g_fail_allocations_from = 0;
    EXPECT_EQ(r, 7);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Error_Memory");
    EXPECT_EQ(ui.boxes[0].text,
              "Not enough memory to finish DEBUGM for the label Big: the call returns 0 and its output may be "
              "incomplete.");
    EXPECT_EQ(row(1).count, 1);
    // Before the call is registered there is no label to name.
    g_fail_allocations_from = 1 << 20;
    lib.guarded("DEBUGL", 0, [&] { return int32_t(std::string(2 << 20, 'x').size()); });
    g_fail_allocations_from = 0;
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text,
              "Not enough memory to finish DEBUGL: the call returns 0 and its output may be incomplete.");
    // A container asked to grow past its largest size is the same lack of memory.
    lib.guarded("DEBUGAS", 0, [&] {
        std::vector<std::string> v;
        v.reserve(v.max_size() + 1);
        return 1;
    });
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[2].text,
              "Not enough memory to finish DEBUGAS: the call returns 0 and its output may be incomplete.");
    // The library goes on.
    EXPECT_EQ(lib.guarded("DEBUGM", 0, [&] {
        return qv::debugm(lib, opts, "Big", 0x1000, std::span<const uint8_t>(block).first(64));
    }), 2);
    EXPECT_EQ(debugl("-S", "After", "fine"), 1);
    EXPECT_NE(log().find("After:[Message] : [ 1 / 4 ] : fine\r\n"), std::string::npos) << log();
}

}  // namespace
}  // namespace qv::test
