// The numeric array dumps (DEBUGAB ... DEBUGAX) and DEBUGAS in the core: headers, entries,
// rows, the wrap and line-filling rules, the range and label errors, and arrays that are not
// what the export expects.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "arrays/descriptor.h"
#include "arrays/numeric_dump.h"
#include "arrays/string_dump.h"
#include "library_fixture.h"

namespace qv::test {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the EXTENDED cases need x87 long double");

using K = ClientKind;
using BoundList = std::vector<std::pair<int32_t, int32_t>>;

// The descriptor type code of a kind's arrays.
constexpr uint8_t code(K kind) { return client_kind(kind).descriptor_code; }

// A client array: its descriptor image and its data, exactly as large as the descriptor says.
struct TestArray {
    std::array<uint8_t, kDescriptorSize> desc{};
    std::vector<uint8_t> data;
};

uint32_t element_count(const BoundList& bounds) {
    uint32_t n = 1;
    for (auto [lo, hi] : bounds) n *= uint32_t(hi - lo + 1);
    return n;
}

// Element i (in memory order) gets the bytes `value(i)` writes.
TestArray make_array(uint8_t type, uint32_t size, const BoundList& bounds,
                     const std::function<void(uint8_t*, uint32_t)>& value) {
    TestArray a;
    a.desc = build_descriptor(0x00401000, type, size, bounds);
    a.data.assign(size_t(element_count(bounds)) * size, 0);
    for (uint32_t i = 0; i < element_count(bounds); ++i) value(a.data.data() + size_t(i) * size, i);
    return a;
}

template <class T>
TestArray array_of(uint8_t type, const BoundList& bounds, const std::function<T(uint32_t)>& value) {
    return make_array(type, sizeof(T), bounds, [&](uint8_t* p, uint32_t i) {
        const T v = value(i);
        std::memcpy(p, &v, sizeof(T));
    });
}

// BYTE elements holding their memory ordinal plus 12, as the rows of the worked examples show.
TestArray bytes(const BoundList& bounds) {
    return array_of<uint8_t>(code(K::kB), bounds, [](uint32_t i) { return uint8_t(i + 12); });
}

VariantValue none() { return variant_empty(); }
VariantValue list(const std::string& text) { return variant_string(text); }

std::string entry(long sub, const std::string& value) { return "[" + std::to_string(sub) + "]:" + value + "   "; }

class ArrayDumpTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        qv::flowaccessn(lib);
    }
    // The call; `last` is the batch it added to the Window Message, without the blank line the
    // window adds after every batch.
    int32_t numeric(K kind, const std::string& label, const TestArray& a, const VariantValue& range = none(),
                    std::string options = "") {
        const size_t before = winmsg().size();
        const int32_t r = debug_array_numeric(lib, kind, options, label, a.desc, a.data, range);
        take_batch(before);
        return r;
    }
    int32_t strings(const std::string& label, const TestArray& a, const VariantValue& range = none(),
                    std::string options = "") {
        const size_t before = winmsg().size();
        const int32_t r = debug_array_string(lib, options, label, a.desc, a.data, range, [this](uint32_t h) {
            ++reads;
            return std::string_view(texts.at(h - 1));
        });
        take_batch(before);
        return r;
    }
    // A string array whose elements hold the texts (in memory order); "" is a null handle.
    TestArray string_array(const BoundList& bounds, const std::vector<std::string>& elements) {
        texts = elements;
        return make_array(code(K::kS), 4, bounds, [&](uint8_t* p, uint32_t i) {
            const uint32_t handle = i < elements.size() && !elements[i].empty() ? i + 1 : 0;
            std::memcpy(p, &handle, 4);
        });
    }
    void take_batch(size_t before) {
        last = winmsg().substr(std::min(before, winmsg().size()));
        ASSERT_GE(last.size(), 2u);
        ASSERT_EQ(last.substr(last.size() - 2), "\r\n");
        last.resize(last.size() - 2);
    }
    // The lines of the batch after its header.
    std::string body() const { return last.substr(last.find("\r\n") + 2); }
    std::string header() const { return last.substr(0, last.find("\r\n")); }
    void master_at(int32_t n) { lib.counters().master_counter = n - 1; }

    std::string last;
    std::vector<std::string> texts;
    int reads = 0;
};

// ---- numeric dumps: headers and rows -------------------------------------------------------

TEST_F(ArrayDumpTest, OneDimensionalHeaderAndEntries) {
    const TestArray a = bytes({{-1, 2}});
    const std::string label = "Test-DebugAB -1xDimens- extended";
    numeric(K::kB, label, a);
    numeric(K::kB, label, a);
    master_at(17);
    EXPECT_EQ(numeric(K::kB, label, a), 3);
    EXPECT_EQ(last, label + ": [ 3 / 17 ] : (-1 TO 2 ) / (-1 TO 2 )\r\n" +  //
                        entry(-1, "12") + entry(0, "13") + entry(1, "14") + entry(2, "15") + "\r\n");
    EXPECT_EQ(row(1).status, 11);
    EXPECT_TRUE(ui.attentions.empty());
}

TEST_F(ArrayDumpTest, WindowsRowsAndPrefixes) {
    struct Case {
        BoundList bounds;
        const char* range;
        std::string header_tail;  // after " ] : "
        std::string body;
    } cases[] = {
        {{{-1, 2}}, "1:1", "( 1 TO 1 ) / (-1 TO 2 )", entry(1, "14") + "\r\n"},
        {{{4, 7}, {4, 8}},
         "6:7,6:8",
         "( 6 TO 7 , 6 TO 8 ) / ( 4 TO 7 , 4 TO 8 )",
         "([6],6)   " + entry(6, "22") + entry(7, "23") + "\r\n" +  //
             "([6],7)   " + entry(6, "26") + entry(7, "27") + "\r\n" +
             "([6],8)   " + entry(6, "30") + entry(7, "31") + "\r\n"},
        {{{4, 7}, {4, 8}},
         "4:7,5:5",
         "( 4 TO 7 , 5 TO 5 ) / ( 4 TO 7 , 4 TO 8 )",
         "([4],5)   [4]:16   [5]:17   [6]:18   [7]:19   \r\n"},
        {{{-1, 1}, {5, 7}, {3, 5}},
         "-1:-1,5:6,3:3",
         "(-1 TO-1 , 5 TO 6 , 3 TO 3 ) / (-1 TO 1 , 5 TO 7 , 3 TO 5 )",
         "([-1],5,3)   " + entry(-1, "12") + "\r\n" + "([-1],6,3)   " + entry(-1, "15") + "\r\n"},
        // Lists that reach past the bounds, inverted or wholly outside: the array's own bounds.
        {{{12, 29}}, "0:13", "( 12 TO 13 ) / ( 12 TO 29 )", entry(12, "12") + entry(13, "13") + "\r\n"},
        {{{12, 29}}, "28:50", "( 28 TO 29 ) / ( 12 TO 29 )", entry(28, "28") + entry(29, "29") + "\r\n"},
        {{{1, 2}, {1, 2}}, "2:,:1", "( 2 TO 2 , 1 TO 1 ) / ( 1 TO 2 , 1 TO 2 )", "([2],1)   " + entry(2, "13") + "\r\n"},
        {{{1, 2}}, "5:9", "( 1 TO 2 ) / ( 1 TO 2 )", entry(1, "12") + entry(2, "13") + "\r\n"},
        // A numeric array ending at 0 is an array like any other (only 0 TO 0 ends the probe).
        {{{-3, 0}}, "-1:", "(-1 TO 0 ) / (-3 TO 0 )", entry(-1, "14") + entry(0, "15") + "\r\n"},
        {{{1, 2}}, "2:1", "( 1 TO 2 ) / ( 1 TO 2 )", entry(1, "12") + entry(2, "13") + "\r\n"},
        {{{1, 2}, {1, 1}, {7, 7}}, ",,", "( 1 TO 2 , 1 TO 1 , 7 TO 7 ) / ( 1 TO 2 , 1 TO 1 , 7 TO 7 )",
         "([1],1,7)   " + entry(1, "12") + entry(2, "13") + "\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_GT(numeric(K::kB, "W", bytes(c.bounds), list(c.range)), 0) << c.range;
        EXPECT_EQ(header().substr(header().find(" ] : ") + 5), c.header_tail) << c.range;
        EXPECT_EQ(body(), c.body) << c.range;
    }
}

TEST_F(ArrayDumpTest, TheWholeListIsNoList) {
    const struct {
        BoundList bounds;
        const char* whole;
    } cases[] = {
        {{{-1, 2}}, "-1:2"},
        {{{-3, 0}}, "-3:0"},
        {{{4, 7}, {4, 8}}, "4:7,4:8"},
        {{{-1, 1}, {5, 7}, {3, 5}}, "-1:1,5:7,3:5"},
        {{{-1, 1}, {5, 7}, {3, 5}}, " : , , : "},
    };
    for (const auto& c : cases) {
        const TestArray a = bytes(c.bounds);
        numeric(K::kB, "Whole", a);
        const std::string without = last.substr(last.find(" ] : "));
        numeric(K::kB, "Whole", a, list(c.whole));
        EXPECT_EQ(last.substr(last.find(" ] : ")), without) << c.whole;
    }
}

TEST_F(ArrayDumpTest, ElementValuesOfEveryKind) {
    struct Case {
        K kind;
        uint8_t type;
        std::vector<uint8_t> bytes;  // one element
        const char* shown;
    };
    const auto le = [](auto v) {
        std::vector<uint8_t> b(sizeof v);
        std::memcpy(b.data(), &v, sizeof v);
        return b;
    };
    const auto ext = [](long double v) {
        std::vector<uint8_t> b(10);
        std::memcpy(b.data(), &v, 10);
        return b;
    };
    const Case cases[] = {
        {K::kB, code(K::kB), le(uint8_t(255)), "255"},
        {K::kI, code(K::kI), le(int16_t(-1)), "-1"},
        {K::kI, code(K::kI), le(int16_t(-32768)), "-32768"},
        {K::kW, code(K::kW), le(uint16_t(65535)), "65535"},
        {K::kD, code(K::kD), le(uint32_t(4294967295u)), "4294967295"},
        {K::kL, code(K::kL), le(int32_t(-2147483647 - 1)), "-2147483648"},
        {K::kQ, code(K::kQ), le(int64_t(999999999999999)), "999999999999999"},
        {K::kQ, code(K::kQ), le(int64_t(-1000000000000000)), "-1E+15"},
        {K::kQ, code(K::kQ), le(int64_t(1234567890123456789)), "1.23456789012346E+18"},
        {K::kN, code(K::kN), le(0.1f), ".100000001490116"},
        {K::kN, code(K::kN), le(-2.5f), "-2.5"},
        {K::kU, code(K::kU), le(0.1), ".1"},
        {K::kU, code(K::kU), le(-0.25), "-.25"},
        {K::kU, code(K::kU), le(0.0), "0"},
        {K::kU, code(K::kU), le(1e300), "1E+300"},
        {K::kU, code(K::kU), le(1.0 / 3.0), ".333333333333333"},
        {K::kU, code(K::kU), le(123456789012345678.0), "1.23456789012346E+17"},
        {K::kE, code(K::kE), ext(-2.5L), "-2.5"},
        {K::kE, code(K::kE), ext(1.0L / 3.0L), ".333333333333333"},
        {K::kE, code(K::kE), ext(1e4000L), "1E+4000"},
        {K::kC, code(K::kC), le(int64_t(123456)), "12.3456"},
        {K::kC, code(K::kC), le(int64_t(-5000)), "-.5"},
        {K::kX, code(K::kX), le(int64_t(123456)), "1234.56"},
        {K::kX, code(K::kX), le(int64_t(-100)), "-1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numeric_value_text(c.kind, c.bytes), c.shown);
        const TestArray a = make_array(c.type, uint32_t(c.bytes.size()), {{5, 5}},
                                       [&](uint8_t* p, uint32_t) { std::memcpy(p, c.bytes.data(), c.bytes.size()); });
        EXPECT_GT(numeric(c.kind, "V", a), 0);
        EXPECT_EQ(body(), entry(5, c.shown) + "\r\n");
    }
}

// The wrap rule on 40 LONG elements of 9 digits: each cut line ends with one blank of its gap,
// continuation lines begin in the column of the first line's second entry.
TEST_F(ArrayDumpTest, FortyLongElementsWrapAtTheLastGap) {
    const TestArray a = array_of<int32_t>(code(K::kL), {{1, 40}}, [](uint32_t i) { return int32_t(100000001 + i); });
    EXPECT_EQ(numeric(K::kL, "Forty", a), 1);
    const auto run = [](int from, int to) {
        std::string s;
        for (int i = from; i <= to; ++i) s += entry(i, std::to_string(100000000 + i));
        return s;
    };
    const std::string indent(16, ' ');  // "[1]:100000001   "
    const auto cut = [](std::string s) { return s.substr(0, s.size() - 2) + "\r\n"; };
    const std::string expected = cut(run(1, 6)) + cut(indent + run(7, 11)) + cut(indent + run(12, 16)) +
                                 cut(indent + run(17, 21)) + cut(indent + run(22, 26)) + cut(indent + run(27, 31)) +
                                 cut(indent + run(32, 36)) + indent + run(37, 40) + "\r\n";
    EXPECT_EQ(body(), expected);
    size_t start = 0;
    for (size_t end; (end = body().find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 106u);
}

// Rows of two and three dimensions continue under their first entry.
TEST_F(ArrayDumpTest, RowsWrapUnderTheirFirstEntry) {
    const TestArray a =
        array_of<int32_t>(code(K::kL), {{1, 8}, {1, 1}, {2, 2}}, [](uint32_t i) { return int32_t(100000001 + i); });
    EXPECT_EQ(numeric(K::kL, "Rows", a), 1);
    std::string first = "([1],1,2)   ";
    for (int i = 1; i <= 5; ++i) first += entry(i, std::to_string(100000000 + i));
    // With the sixth entry the row would take 108 characters: it is cut in the gap after the
    // fifth, and goes on under the first entry.
    ASSERT_EQ(first.size() + entry(6, "100000006").size(), 108u);
    std::string second(12, ' ');
    for (int i = 6; i <= 8; ++i) second += entry(i, std::to_string(100000000 + i));
    EXPECT_EQ(body(), first.substr(0, first.size() - 2) + "\r\n" + second + "\r\n");
}

// ---- numeric dumps: errors -----------------------------------------------------------------

TEST_F(ArrayDumpTest, RangeErrors) {
    const TestArray one = bytes({{1, 10}});
    const TestArray two = bytes({{1, 3}, {1, 3}});
    TestArray undimensioned = one;
    undimensioned.desc = build_descriptor(0, code(K::kB), 1, BoundList{});
    const TestArray zero_to_zero = bytes({{0, 0}});
    const TestArray four = bytes({{1, 2}, {1, 2}, {1, 2}, {1, 2}});
    const struct Case {
        const TestArray* array;
        VariantValue range;
        const char* what;
    } cases[] = {
        {&one, list("1:4,5:7"), "two fields on one dimension"},
        {&one, list(","), "two empty fields on one dimension"},
        {&two, list("1:2"), "one field on two dimensions"},
        {&one, list("1:4;5:7"), "forbidden character"},
        {&one, list("1:4:5"), "two colons"},
        {&one, list("7"), "no colon"},
        {&one, list("a:b"), "letters"},
        {&one, list("1:4,5:7,23:25,1:2"), "four fields"},
        {&one, variant_i32(3), "a number"},
        {&one, variant_double(1.5), "a double"},
        {&undimensioned, none(), "not dimensioned"},
        {&undimensioned, list("1:2"), "not dimensioned, with a list"},
        {&zero_to_zero, none(), "first dimension 0 TO 0"},
        {&four, none(), "four dimensions"},
        {&four, list("1:2,1:2,1:2"), "four dimensions with three fields"},
    };
    for (const Case& c : cases) {
        LibraryTest::TearDown();
        LibraryTest::SetUp();
        qv::flowaccessn(lib);
        const size_t stops = ui.attentions.size();
        EXPECT_EQ(numeric(K::kB, "Arr", *c.array, c.range, "-W"), 0) << c.what;
        EXPECT_EQ(last, "Arr:[error] : DebugAB Dimension invalid") << c.what;
        EXPECT_EQ(row(1).status, 41) << c.what;
        EXPECT_EQ(row(1).attention & 0x800010u, 0x800010u);
        EXPECT_EQ(row(1).state & 0x10u, 0x10u);
        ASSERT_EQ(ui.attentions.size(), stops + 1) << c.what;  // stops whatever "-W" says
        EXPECT_EQ(ui.attentions.back().title, "Arr Attention error");
        EXPECT_EQ(ui.attentions.back().text, "Label:Arr");
    }
}

TEST_F(ArrayDumpTest, RangeListsByReferenceAreInvalid) {
    // What the shell reads from a range list passed by reference: a string ("1:2" by
    // reference, or a VARIANT by reference holding it) and an empty value (VT_EMPTY by
    // reference, or a VARIANT by reference that is empty). None is a list.
    VariantValue string_ref = list("1:2");
    string_ref.by_ref = true;
    VariantValue empty_ref = none();
    empty_ref.by_ref = true;
    const struct {
        K kind;
        const char* name;
        int32_t status;
    } kinds[] = {{K::kB, "DebugAB", 11}, {K::kI, "DebugAI", 14}, {K::kW, "DebugAW", 21}, {K::kD, "DebugAD", 12},
                 {K::kL, "DebugAL", 15}, {K::kQ, "DebugAQ", 17}, {K::kN, "DebugAN", 16}, {K::kU, "DebugAU", 20},
                 {K::kE, "DebugAE", 13}, {K::kC, "DebugAR", 18}, {K::kX, "DebugAX", 22}};
    const TestArray a = make_array(code(K::kB), 10, {{1, 3}}, [](uint8_t*, uint32_t) {});
    for (const VariantValue& range : {string_ref, empty_ref}) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.name) + " type " + std::to_string(range.type));
            const size_t stops = ui.attentions.size();
            EXPECT_EQ(numeric(k.kind, "Ref", a, range, "-W"), 0);
            EXPECT_EQ(last, std::string("Ref:[error] : ") + k.name + " Dimension invalid");
            EXPECT_EQ(row(1).status, k.status + 30);
            ASSERT_EQ(ui.attentions.size(), stops + 1);
            EXPECT_EQ(ui.attentions.back().title, "Ref Attention error");
        }
        const TestArray s = string_array({{1, 3}}, {"a", "b", "c"});
        EXPECT_EQ(strings("RefS", s, range, "-W"), 0);
        EXPECT_EQ(last, "RefS:[error] : Dimension invalid");
        EXPECT_EQ(row(2).status, 49);
        EXPECT_EQ(ui.attentions.back().title, "RefSDebugAS Attention error");
    }
    EXPECT_EQ(reads, 0);
}

TEST_F(ArrayDumpTest, EmptyLabelAndTheLettersOfEveryKind) {
    const struct {
        K kind;
        char letter;
        int32_t status;
    } kinds[] = {{K::kB, 'B', 11}, {K::kI, 'I', 14}, {K::kW, 'W', 21}, {K::kD, 'D', 12},
                 {K::kL, 'L', 15}, {K::kQ, 'Q', 17}, {K::kN, 'N', 16}, {K::kU, 'U', 20},
                 {K::kE, 'E', 13}, {K::kC, 'R', 18}, {K::kX, 'X', 22}};
    const TestArray a = make_array(code(K::kB), 10, {{1, 2}}, [](uint8_t*, uint32_t) {});
    for (const auto& k : kinds) {
        const std::string name = std::string("DebugA") + k.letter;
        LibraryTest::TearDown();
        LibraryTest::SetUp();
        qv::flowaccessn(lib);
        const size_t stops = ui.attentions.size();
        EXPECT_EQ(numeric(k.kind, "   ", a), 0);
        EXPECT_EQ(last, name + "_err_label:[error] : Must be different of  ( NULL   or   only Space )");
        EXPECT_EQ(lib.flow().label(1), name + "_err_label");
        EXPECT_EQ(row(1).status, k.status + 30);
        ASSERT_EQ(ui.attentions.size(), stops + 1);
        EXPECT_EQ(ui.attentions.back().title, name + " Attention error");
        EXPECT_EQ(ui.attentions.back().text, "Label:" + name + "_err_label");

        EXPECT_EQ(numeric(k.kind, "L", a, list("1:1,1:1")), 0);
        EXPECT_EQ(last, "L:[error] : " + name + " Dimension invalid");
        EXPECT_EQ(row(2).status, k.status + 30);
        EXPECT_EQ(ui.attentions.back().title, "L Attention error");

        qv::debugwy(lib);  // the wait switch makes a completed dump stop
        EXPECT_EQ(numeric(k.kind, "M", a), 1);
        EXPECT_EQ(row(3).status, k.status);
        ASSERT_EQ(ui.attentions.size(), stops + 3);
        EXPECT_EQ(ui.attentions.back().title, name + " Attention wait");
        EXPECT_EQ(ui.attentions.back().text, "Label:M");
    }
}

// ---- numeric dumps: arrays that are not what the export expects ----------------------------

TEST_F(ArrayDumpTest, ElementsAreReadOnlyWithinTheArray) {
    // A BYTE array of 6 elements read as LONG: the first LONG covers bytes 0..3 of the array,
    // the second would need bytes 4..7 of a 6-byte array, so the dump ends before it.
    const TestArray bytes6 = array_of<uint8_t>(code(K::kB), {{1, 6}}, [](uint32_t i) { return uint8_t(i + 1); });
    EXPECT_EQ(numeric(K::kL, "Narrow", bytes6), 1);
    EXPECT_EQ(body(), entry(1, std::to_string(0x04030201)) + "\r\n");

    // Rows stop at the same place: the row that holds the end, then nothing.
    const TestArray grid = array_of<uint8_t>(code(K::kB), {{1, 2}, {1, 4}}, [](uint32_t i) { return uint8_t(i); });
    EXPECT_EQ(numeric(K::kI, "Grid", grid), 1);
    EXPECT_EQ(body(), "([1],1)   " + entry(1, std::to_string(0x0100)) + entry(2, std::to_string(0x0302)) + "\r\n" +
                          "([1],2)   " + entry(1, std::to_string(0x0504)) + entry(2, std::to_string(0x0706)) + "\r\n" +
                          "([1],3)   \r\n");

    // EXTENDED (10 bytes) over a DOUBLE array of two elements: one whole element fits.
    const TestArray doubles = array_of<double>(code(K::kU), {{0, 1}}, [](uint32_t) { return 0.0; });
    EXPECT_EQ(numeric(K::kE, "Wide", doubles), 1);
    EXPECT_EQ(body(), entry(0, "0") + "\r\n");

    // Less data than the descriptor claims (the client let us see only part of it).
    const TestArray longs = array_of<int32_t>(code(K::kL), {{1, 4}}, [](uint32_t i) { return int32_t(i); });
    std::string options;
    const int32_t r = debug_array_numeric(lib, K::kL, options, "Short", longs.desc,
                                          std::span<const uint8_t>(longs.data).first(9), none());
    EXPECT_EQ(r, 1);
    EXPECT_NE(winmsg().find("Short: [ 1 / 4 ] : ( 1 TO 4 ) / ( 1 TO 4 )\r\n[1]:0   [2]:1   \r\n"), std::string::npos);

    // Nothing to read at all: the header and no element line.
    const TestArray empty = array_of<int32_t>(code(K::kL), {{1, 4}}, [](uint32_t i) { return int32_t(i); });
    const int32_t r2 = debug_array_numeric(lib, K::kL, options, "None", empty.desc, {}, none());
    EXPECT_EQ(r2, 1);
    EXPECT_TRUE(winmsg().ends_with("None: [ 1 / 5 ] : ( 1 TO 4 ) / ( 1 TO 4 )\r\n\r\n"));
}

TEST_F(ArrayDumpTest, ADamagedDescriptorIsNeverReadPastItsData) {
    // Bounds far beyond the element count: only the counted elements exist.
    TestArray a = array_of<int32_t>(code(K::kL), {{1, 3}}, [](uint32_t i) { return int32_t(i + 7); });
    const uint32_t huge = 0x7FFFFFFF;
    std::memcpy(a.desc.data() + 28, &huge, 4);  // upper bound of dimension 1
    EXPECT_EQ(numeric(K::kL, "Damaged", a), 1);
    EXPECT_EQ(body(), entry(1, "7") + entry(2, "8") + entry(3, "9") + "\r\n");
    // A stride of 0 would show element (1,1) forever: no more entries than the data holds.
    TestArray grid = array_of<int32_t>(code(K::kL), {{1, 2}, {1, 3}}, [](uint32_t i) { return int32_t(i); });
    const uint32_t zero = 0;
    std::memcpy(grid.desc.data() + 32, &zero, 4);  // stride of dimension 2
    std::memcpy(grid.desc.data() + 40, &huge, 4);  // upper bound of dimension 2
    EXPECT_EQ(numeric(K::kL, "Stride", grid), 1);
    const std::string row = entry(1, "0") + entry(2, "1") + "\r\n";
    EXPECT_EQ(body(), "([1],1)   " + row + "([1],2)   " + row + "([1],3)   " + row + "([1],4)   \r\n");
    // Bounds that run backwards: no element at all, however many rows they would make.
    TestArray backwards = grid;
    const int32_t five = 5;
    std::memcpy(backwards.desc.data() + 24, &five, 4);  // lower bound of dimension 1 above its upper
    EXPECT_EQ(numeric(K::kL, "Backwards", backwards), 1);
    EXPECT_EQ(last.find("\r\n"), last.size() - 2);  // the header alone
    // A short descriptor image reads as an array that is not dimensioned.
    std::string options;
    const int32_t r =
        debug_array_numeric(lib, K::kL, options, "Short", std::span<const uint8_t>(a.desc).first(3), a.data, none());
    EXPECT_EQ(r, 0);
}

// ---- DEBUGAS --------------------------------------------------------------------------------

std::string repeat(char c, size_t n) { return std::string(n, c); }

TEST_F(ArrayDumpTest, StringHeadersAndRows) {
    std::vector<std::string> e18(18), e24(24), e36(36);
    for (size_t i = 0; i < e18.size(); ++i) e18[i] = "s" + std::to_string(12 + i);
    for (size_t i = 0; i < e24.size(); ++i) e24[i] = "t" + std::to_string(i);
    for (size_t i = 0; i < e36.size(); ++i) e36[i] = "u" + std::to_string(i);
    struct Case {
        BoundList bounds;
        std::vector<std::string>* elements;
        const char* range;
        std::string header_tail;
        std::string body;
    } cases[] = {
        {{{8, 13}, {0, 3}},
         &e24,
         "9:11,1:2",
         "( 9 TO 11 , 1 TO 2 ) / ( 8 TO 13 , 0 TO 3 )",
         "([9],1)   " + entry(9, "t7") + entry(10, "t8") + entry(11, "t9") + "\r\n" +  //
             "([9],2)   " + entry(9, "t13") + entry(10, "t14") + entry(11, "t15") + "\r\n"},
        {{{1, 4}, {5, 7}, {23, 25}},
         &e36,
         "3:4,5:6,24:25",
         "( 3 TO 4 , 5 TO 6 , 24 TO 25 ) / ( 1 TO 4 , 5 TO 7 , 23 TO 25 )",
         "([3],5,24)   " + entry(3, "u14") + entry(4, "u15") + "\r\n" +  //
             "([3],6,24)   " + entry(3, "u18") + entry(4, "u19") + "\r\n" +
             "([3],5,25)   " + entry(3, "u26") + entry(4, "u27") + "\r\n" +
             "([3],6,25)   " + entry(3, "u30") + entry(4, "u31") + "\r\n"},
        {{{12, 29}}, &e18, "28:50", "( 28 TO 29 ) / ( 12 TO 29 )", entry(28, "s28") + entry(29, "s29") + "\r\n"},
    };
    for (const Case& c : cases) {
        const TestArray a = string_array(c.bounds, *c.elements);
        EXPECT_GT(strings("S", a, list(c.range)), 0) << c.range;
        EXPECT_EQ(header().substr(header().find(" ] : ") + 5), c.header_tail) << c.range;
        EXPECT_EQ(body(), c.body) << c.range;
    }

    std::vector<std::string> e(18);
    for (size_t i = 0; i < e.size(); ++i) e[i] = "e" + std::to_string(12 + i);
    const TestArray a = string_array({{12, 29}}, e);
    master_at(9);
    const std::string label = "Test-DebugAS -1xDimens- reduced";
    EXPECT_EQ(strings(label, a, list("22:24")), 1);
    EXPECT_EQ(last, label + " : [ 1 / 9 ] : ( 22 TO 24 ) / ( 12 TO 29 )\r\n" + entry(22, "e22") + entry(23, "e23") +
                        entry(24, "e24") + "\r\n");
    EXPECT_EQ(row(2).status, 19);
    // The whole list is no list.
    strings(label, a);
    const std::string without = body();
    strings(label, a, list("12:29"));
    EXPECT_EQ(body(), without);
}

// Entries are never cut: a line takes as many as fit in 106 characters.
TEST_F(ArrayDumpTest, StringLineFilling) {
    const std::string t20 = repeat('x', 20);
    std::vector<std::string> e(24, t20);
    // Two dimensions: the fourth entry starts a new line under the row's first entry.
    const TestArray grid = string_array({{8, 13}, {0, 3}}, e);
    strings("Fill", grid, list("9:13,1:1"));
    EXPECT_EQ(body(), "([9],1)   " + entry(9, t20) + entry(10, t20) + entry(11, t20) + "\r\n" +  //
                          repeat(' ', 10) + entry(12, t20) + entry(13, t20) + "\r\n");
    // One dimension: the second entry lies beyond column 15, so continuation lines take 15 blanks.
    const TestArray line = string_array({{10, 17}}, e);
    strings("Fill", line);
    EXPECT_EQ(body(), entry(10, t20) + entry(11, t20) + entry(12, t20) + "\r\n" +  //
                          repeat(' ', 15) + entry(13, t20) + entry(14, t20) + entry(15, t20) + "\r\n" +
                          repeat(' ', 15) + entry(16, t20) + entry(17, t20) + "\r\n");
    // Short entries: the column of the second entry, when it lies from 3 to 15.
    std::vector<std::string> shorts(30, "abcdefg");
    const TestArray many = string_array({{1, 30}}, shorts);
    strings("Fill", many);
    const std::string b = body();
    std::string seven;
    for (int i = 1; i <= 7; ++i) seven += entry(i, "abcdefg");
    EXPECT_EQ(b.substr(0, b.find("\r\n")), seven);
    EXPECT_EQ(b.substr(seven.size() + 2, 15), repeat(' ', 14) + "[");  // "[1]:abcdefg   " is 14 wide
}

TEST_F(ArrayDumpTest, StringIndentationCases) {
    // No "[" after the first entry's own (one entry per line): 7 blanks.
    const std::string t100 = repeat('y', 100);
    const TestArray a = string_array({{1, 3}}, {t100, t100, "z"});
    strings("Long", a);
    EXPECT_EQ(body(), entry(1, t100) + "\r\n" + repeat(' ', 7) + entry(2, t100) + "\r\n" + repeat(' ', 7) +
                          entry(3, "z") + "\r\n");
    // An entry longer than 106 characters first in the window: no empty line before it.
    const std::string t120 = repeat('w', 120);
    const TestArray b = string_array({{1, 2}}, {t120, "v"});
    strings("Longer", b);
    EXPECT_EQ(body(), entry(1, t120) + "\r\n" + repeat(' ', 7) + entry(2, "v") + "\r\n");
    // In a row the prefix stays on its own line, the entry goes under the prefix.
    const TestArray c = string_array({{1, 1}, {1, 1}}, {t120});
    strings("Row", c);
    EXPECT_EQ(body(), "([1],1)   \r\n" + repeat(' ', 7) + entry(1, t120) + "\r\n");
}

TEST_F(ArrayDumpTest, StringControlCharactersAndEveryByte) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += char(c);
    std::string visible;
    for (int c = 0; c < 256; ++c) {
        static const char hex[] = "0123456789ABCDEF";
        visible += c < 32 ? std::string("<") + hex[c >> 4] + hex[c & 15] + ">" : std::string(1, char(c));
    }
    const TestArray a = string_array({{1, 4}}, {"ab\r\ncd", "", all, "e"});
    EXPECT_EQ(strings("Bytes", a), 1);
    // The CR LF counts as two characters for the filling, and is shown as its codes.
    EXPECT_EQ(body(), entry(1, "ab<0D><0A>cd") + entry(2, "") + "\r\n" + repeat(' ', 13) + entry(3, visible) + "\r\n" +
                          repeat(' ', 13) + entry(4, "e") + "\r\n");
    EXPECT_EQ(reads, 3);  // the null handle is not followed
    // The label and the header keep their bytes.
    strings("Tab\tLabel", a, list("2:2"));
    EXPECT_EQ(header(), "Tab\tLabel : [ 1 / 2 ] : ( 2 TO 2 ) / ( 1 TO 4 )");
}

TEST_F(ArrayDumpTest, StringArrayOfNoDimensionWritesOnlyItsHeader) {
    const TestArray a = string_array({{-3, 0}}, {"a", "b", "c", "d"});
    master_at(4);
    EXPECT_EQ(strings("Minus", a), 1);
    EXPECT_EQ(last, "Minus : [ 1 / 4 ] : \r\n");
    EXPECT_EQ(row(1).status, 19);
    EXPECT_EQ(strings("Minus", a, list("-3:0")), 0);
    EXPECT_EQ(last, "Minus:[error] : Dimension invalid");
    // Shape (1 TO 5, -2 TO 0) probes as one dimension.
    const TestArray b = string_array({{1, 5}, {-2, 0}}, {"a", "b"});
    EXPECT_EQ(strings("Column", b), 1);
    EXPECT_EQ(header(), "Column : [ 1 / 6 ] : ( 1 TO 5 ) / ( 1 TO 5 )");
    EXPECT_EQ(body(), entry(1, "a") + entry(2, "b") + entry(3, "") + entry(4, "") + entry(5, "") + "\r\n");
}

TEST_F(ArrayDumpTest, StringErrors) {
    const TestArray a = string_array({{1, 3}}, {"a", "b", "c"});
    EXPECT_EQ(strings("  ", a), 0);
    EXPECT_EQ(last, "DebugAS_err_label:[error] : Must be different of  ( NULL   or   only Space )");
    EXPECT_EQ(lib.flow().label(1), "DebugAS_err_label");
    EXPECT_EQ(row(1).status, 49);
    EXPECT_EQ(ui.attentions.back().title, "DebugAS Attention error");
    EXPECT_EQ(ui.attentions.back().text, "Label:DebugAS_err_label");

    for (const VariantValue& bad : {list("1:2,1:2"), list("x"), variant_i32(3), list("1:2:3")}) {
        EXPECT_EQ(strings("Lbl", a, bad, "-W"), 0);
        EXPECT_EQ(last, "Lbl:[error] : Dimension invalid");
        EXPECT_EQ(row(2).status, 49);
        EXPECT_EQ(row(2).attention & 0x800010u, 0x800010u);
        EXPECT_EQ(row(2).state & 0x10u, 0x10u);
        EXPECT_EQ(ui.attentions.back().title, "LblDebugAS Attention error");
        EXPECT_EQ(ui.attentions.back().text, "Label:Lbl");
    }
    EXPECT_EQ(reads, 0);
}

TEST_F(ArrayDumpTest, StringDumpOfAnArrayThatHoldsNoHandles) {
    // A LONG array's numbers are not addresses: its elements show as empty strings.
    const TestArray longs = array_of<int32_t>(code(K::kL), {{1, 2}}, [](uint32_t) { return 0x00401000; });
    EXPECT_EQ(strings("Numbers", longs), 1);
    EXPECT_EQ(body(), entry(1, "") + entry(2, "") + "\r\n");
    EXPECT_EQ(reads, 0);
    // A string array with less data than it claims: the dump ends where the data ends.
    const TestArray s = string_array({{1, 3}}, {"a", "b", "c"});
    std::string options;
    const int32_t r = debug_array_string(lib, options, "Cut", s.desc, std::span<const uint8_t>(s.data).first(7), none(),
                                         [&](uint32_t h) { return std::string_view(texts.at(h - 1)); });
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(winmsg().ends_with("( 1 TO 3 ) / ( 1 TO 3 )\r\n" + entry(1, "a") + "\r\n\r\n"));
}

}  // namespace
}  // namespace qv::test
