// DEBUGT: the dump lines and the export in the core, with a scripted user.
#include <climits>
#include <cstring>
#include <set>

#include "core/flow_bits.h"
#include "core/text_forms.h"
#include "library_fixture.h"
#include "types/type_dump.h"

namespace qv::test {
namespace {

// Fields as the key parser reads them: % a two-byte integer, ? a byte, # an eight-byte double, $10
// a ten-byte string, & a four-byte long and ! a four-byte single. A * marks a field as binary, a -
// hides it, and the text after > is its name. Their sizes sum to 2+1+1+8+10+4+4 = 30.
const std::string kExample = "[CY_TEST*%>a,*?>b,-?>Pad1,#>c,$10>s,[SUBT*&>x,!>y]]";

// The example variable: a = 18, b = 165, Pad1, c = 1.5, s = "HelloWorld", x = -2, y = 0.25.
std::vector<uint8_t> example_bytes() {
    // Thirty bytes, the key's sum, laid out back to back: a at 0, b at 2, Pad1 at 3, c at 4, s at
    // 12, x at 22 and y at 26. memcpy keeps host byte order, and the expected lines read the low
    // byte first (a shows as 1200 <> 0012).
    std::vector<uint8_t> v(30);
    const int16_t a = 18;
    const double c = 1.5;
    const int32_t x = -2;
    const float y = 0.25f;
    std::memcpy(&v[0], &a, 2);
    v[2] = 165;
    // The hidden Pad1 byte; the dump never prints it, so its value does not matter.
    v[3] = 0x77;
    std::memcpy(&v[4], &c, 8);
    std::memcpy(&v[12], "HelloWorld", 10);
    std::memcpy(&v[22], &x, 4);
    std::memcpy(&v[26], &y, 4);
    return v;
}

// The lines of the list up to the last one written.
std::vector<std::string> written(std::vector<std::string> lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    // Only trailing empty strings are dropped: {"a", "", "b", "", ""} becomes {"a", "", "b"}.
    return lines;
}

// Parses the key against the declared size and returns the plain dump lines with label L, counter
// text " 1 / 1" and a width of 106 characters. A negative size, the default, means the data's own
// length.
std::vector<std::string> dump(const std::string& key, const std::vector<uint8_t>& data, uint32_t address = 0x1000,
                              int32_t size = -1) {
    if (size < 0) size = int32_t(data.size());
    const KeyParse r = parse_typeelem_key(key, size);
    EXPECT_TRUE(r.ok) << key << ": " << r.message;
    // The EXPECT above has already recorded the failed parse; the caller gets an empty list.
    if (!r.ok) return {};
    // The wrap tests below measure their lines against this width of 106.
    return written(type_dump_lines("L", " 1 / 1", address, size, r.key, data, 106));
}

// Splits a batch of the Window Message into its lines (the batch's closing CR LF gives the
// last, empty one).
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        // Each CR LF ends one line: "a\r\nb\r\n" gives {"a", "b", ""}, and an empty text gives
        // {""}.
        const size_t p = text.find("\r\n", start);
        if (p == std::string::npos) {
            // No separator is left, so the remainder is the last line. It is empty when the text
            // ended with CR LF.
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, p - start));
        start = p + 2;
    }
}

// Runs qv::debugt against the fixture's library and keeps in last only the Window Message text
// that the call appended.
class TypeDumpTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        qv::flowaccessn(lib);
    }
    // key is passed by reference because debugt writes the cleaned key back into it.
    int32_t debugt(const std::string& label, std::span<const uint8_t> memory, int32_t size, std::string& key,
                   uint32_t address = 0x0012F000, std::string options = "") {
        const size_t before = winmsg().size();
        const int32_t r = qv::debugt(lib, options, label, address, memory, size, key);
        // std::min keeps substr in range if the Window Message got shorter than it was before the
        // call; last is then empty.
        last = winmsg().substr(std::min(before, winmsg().size()));
        return r;
    }
    const FlowRecord& row_of(const std::string& label) { return row(lib.flow().find(label)); }
    std::string last;
};

// The worked example end to end: the full batch of lines, the key left as given, and the flow row
// the call records.
TEST_F(TypeDumpTest, ExampleVariable) {
    const std::vector<uint8_t> data = example_bytes();
    std::string key = kExample;
    // With the master counter at 4 beforehand, the header reads [ 1 / 5 ].
    lib.counters().master_counter = 4;
    EXPECT_EQ(debugt("L1", data, 30, key), 1);
    // Offsets in brackets are 0x0012F000 plus the byte offset. Field numbers count Pad1 although
    // its line is missing, so c is 04. a, b and x carry * and add binary bits; c and y do not.
    // SUBT starts at offset 0x16 = 22 with length 8, and its lines carry one more +.
    const std::vector<std::string> want = {
        "L1: [ 1 / 5 ] : [Adrs: 0012F000h= 1,241,088d] : Leng[Type:1Eh =30d   TypeElems:1Eh= 30d]",
        "+Start CY_TEST : [0012F000]  [Length SubType: 01E h = 30 d ]",
        "+01:[0012F000] a: 1200 <> 0012 h = 18 d = 0000.0000.0001.0010 b",
        "+02:[0012F002] b: A5 <> A5 h = 165 d = 1010.0101 b",
        // Pad1 is hidden: no line, but c stands 4 bytes in
        "+04:[0012F004] c: 000000000000F83F <> 3FF8000000000000 h = 1.5000000000000000 d",
        "+05:[0012F00C] s:     Length: 10",
        "dec:" + std::string(16, ' ') + "      8 " + std::string(6, ' '),
        "hex:" + std::string(19, ' ') + "0008 " + std::string(6, ' '),
        "HEX:48 65 6C 6C 6F 57 6F 72 6C 64 ",
        "ASC: H  e  l  l  o  W  o  r  l  d ",
        "++Start SUBT : [0012F016]  [Length SubType: 008 h = 8 d ]",
        "++06:[0012F016] x: FEFFFFFF <> FFFFFFFE h = -2 d = 1111.1111.1111.1111.1111.1111.1111.1110 b",
        "++07:[0012F01A] y: 0000803E <> 3E800000 h = 0.25000000 d",
        "++End SUBT : ",
        "+End CY_TEST : ",
        "",  // the batch's own closing line end
        "",
    };
    EXPECT_EQ(split_lines(last), want);
    // The key had no blanks, so the written-back text equals the input.
    EXPECT_EQ(key, kExample);
    // Success gives status 24, against 54 in every error case below. It also sets no
    // argument-error bit and opens no attention window.
    EXPECT_EQ(row_of("L1").status, 24);
    EXPECT_EQ(row_of("L1").attention & att::kArgumentError, 0u);
    EXPECT_TRUE(ui.attentions.empty());
}

// Blanks are stripped and the result is written back. The cleaned key [?,%] needs 1 + 2 = 3 bytes,
// matching the declared size.
TEST_F(TypeDumpTest, KeyIsWrittenBackWithoutBlanks) {
    const uint8_t data[3] = {1, 2, 0};
    std::string key = " [ ? , % ] ";
    EXPECT_EQ(debugt("K", data, 3, key), 1);
    EXPECT_EQ(key, "[?,%]");
}

// A label of only blanks fails before the key is touched, so the key keeps its blanks. The error
// row and the window use the label DebugT_err_label, not the blank one.
TEST_F(TypeDumpTest, BlankLabelLeavesTheKeyAlone) {
    const uint8_t data[1] = {7};
    std::string key = "[ ? ]";
    // The scripted user closes the attention window by answering 0.
    ui.on_attention = [](const ScriptedUi::Attention&) { return 0; };
    EXPECT_EQ(debugt("   ", data, 1, key), 0);
    EXPECT_EQ(key, "[ ? ]");
    EXPECT_EQ(last, "DebugT_err_label:[error]: Must be different of  ( NULL   or   only Space )\r\n");
    const FlowRecord& r = row_of("DebugT_err_label");
    EXPECT_EQ(r.status, 54);
    EXPECT_EQ(r.attention & att::kArgumentError, att::kArgumentError);
    EXPECT_EQ(r.state & st::kError, st::kError);
    ASSERT_EQ(ui.attentions.size(), 1u);
    EXPECT_EQ(ui.attentions[0].text, "Label:DebugT_err_label");
    EXPECT_EQ(ui.attentions[0].title, "DebugT Attention error");
}

// Each parse failure writes two lines: the message after the label, then ten spaces and the
// cleaned key. The cleaned key is written back even though parsing failed, and an all-blank key
// cleans to the empty string.
TEST_F(TypeDumpTest, FailedParseGivesTwoErrorLines) {
    struct Case { std::string key; int32_t size; std::string clean, message; };
    const Case cases[] = {
        {"[ ? , x ]", 10, "[?,x]", "Not manageable characters in TypeElem = 2"},
        {"   ", 10, "", "TypeElem is NULL"},
        {"[&]", 0, "[&]", "Sum of ?(1byte),?" "?(2bytes),?" "?" "?(4bytes),%(2bytes),&(4bytes), ecc. more of SIZEOF of DebugT"},
        {"[&]", -7, "[&]", "Sum of ?(1byte),?" "?(2bytes),?" "?" "?(4bytes),%(2bytes),&(4bytes), ecc. more of SIZEOF of DebugT"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the size check counts only this case's window.
        ui.attentions.clear();
        std::string key = c.key;
        // Nothing may be read on a failed parse: the view is empty.
        EXPECT_EQ(debugt("Bad", {}, c.size, key), 0) << c.key;
        EXPECT_EQ(key, c.clean);
        EXPECT_EQ(last, "Bad:[error] : DebugT_err : " + c.message + "\r\n" + std::string(10, ' ') + c.clean + "\r\n");
        EXPECT_EQ(row_of("Bad").status, 54);
        EXPECT_EQ(row_of("Bad").attention & att::kArgumentError, att::kArgumentError);
        ASSERT_EQ(ui.attentions.size(), 1u);
        EXPECT_EQ(ui.attentions[0].text, "Label:Bad");
        EXPECT_EQ(ui.attentions[0].title, "DebugT Attention error");
    }
}

// The shell shows a null address as an empty view: an error, not bytes that are not there.
TEST_F(TypeDumpTest, NullAddressIsAnError) {
    // Address 0 with an empty view takes the null-address message, not the short-memory one, and
    // the key is echoed on the second line.
    std::string key = "[&]";
    EXPECT_EQ(debugt("Null", {}, 4, key, 0), 0);
    EXPECT_EQ(last, "Null:[error] : DebugT_err : Address of the variable is NULL\r\n          [&]\r\n");
    EXPECT_EQ(row_of("Null").status, 54);
}

// A variable whose readable memory ends before the key does: its own message, with the count
// of readable bytes, not the null address's.
TEST_F(TypeDumpTest, ShortReadableMemoryIsAnErrorOfItsOwn) {
    // Two cases: 8 of the 16 needed bytes are readable, and then none. The base 0xFFFFFFF8 leaves
    // only 8 addresses below the 32-bit top. An empty view at a non-zero address still reports
    // short memory with count 0, not a null address.
    const uint8_t data[8] = {};
    struct Case { size_t readable; std::string line; };
    const Case cases[] = {
        {8, "Short:[error] : DebugT_err : Memory of the variable not readable for all TypeElems; readable bytes = 8"},
        {0, "Short:[error] : DebugT_err : Memory of the variable not readable for all TypeElems; readable bytes = 0"},
    };
    for (const Case& c : cases) {
        std::string key = "[&,&,&,&]";
        EXPECT_EQ(debugt("Short", std::span<const uint8_t>(data, c.readable), 16, key, 0xFFFFFFF8), 0);
        EXPECT_EQ(last, c.line + "\r\n          [&,&,&,&]\r\n");
        EXPECT_EQ(row_of("Short").status, 54);
    }
    // Memory that covers the key is shown, even when the declared size reaches further.
    std::string key = "[&,&]";
    // Here [&,&] needs exactly the 8 bytes given, so the call succeeds although 16 were declared.
    EXPECT_EQ(debugt("Short", data, 16, key, 0x1000), 3);
}

// Declared size INT32_MAX with a four-byte key: only the four bytes behind the key are read. The
// header shows the declared size in grouped decimal only, since it is above 65535.
TEST_F(TypeDumpTest, LargeDeclaredSizeReadsOnlyTheKeysBytes) {
    const uint8_t data[4] = {1, 0, 0, 0};
    std::string key = "[&]";
    EXPECT_EQ(debugt("Big", data, INT32_MAX, key, 0x10), 1);
    EXPECT_EQ(split_lines(last)[0],
              "Big: [ 1 / 1 ] : [Adrs: 00000010h= 16d] : Leng[Type:2,147,483,647d   TypeElems:04h= 4d]");
}

// Header sizes up to 65535 appear as hex padded to an even digit count (01h, 012Ch, FFFFh), then
// decimal; 70000 drops the hex. The address FFFFFFFF checks the widest address in grouped decimal.
TEST(TypeDumpLines, HeaderSizeAndSumParts) {
    struct Case { std::string key; int32_t size; std::string tail; };
    const Case cases[] = {
        {"[?]", 1, "Leng[Type:01h =1d   TypeElems:01h= 1d]"},
        {"[?]", 300, "Leng[Type:012Ch =300d   TypeElems:01h= 1d]"},
        {"[?]", 65535, "Leng[Type:FFFFh =65,535d   TypeElems:01h= 1d]"},
        {"[?]", 70000, "Leng[Type:70,000d   TypeElems:01h= 1d]"},
        {"[$300]", 300, "Leng[Type:012Ch =300d   TypeElems:012Ch= 300d]"},
        {"[$70000]", 70000, "Leng[Type:70,000d   TypeElems: 70,000d]"},
    };
    for (const Case& c : cases) {
        // Zero bytes of exactly the declared size, so the key always fits.
        const std::vector<uint8_t> data(size_t(c.size), 0);
        const auto lines = dump(c.key, data, 0xFFFFFFFFu, c.size);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "L: [ 1 / 1 ] : [Adrs: FFFFFFFFh= 4,294,967,295d] : " + c.tail) << c.key;
    }
}

// Sub-type lengths in Start lines: 255 shows as 0FF and 300 as 0012C. An unnamed sub-type is
// called SubType with its order number, so the outer one is SubType 1 and the nested one SubType
// 2. For 70000 only the prefix is pinned.
TEST(TypeDumpLines, SubTypeLengthRanges) {
    struct Case { std::string key; size_t size; std::string start; };
    const Case cases[] = {
        {"[?,[S$255]]", 256, "++Start S : [00001001]  [Length SubType: 0FF h = 255 d ]"},
        {"[?,[S$300]]", 301, "++Start S : [00001001]  [Length SubType: 0012C h = 300 d ]"},
        {"[?,[$70000]]", 70001, "++Start SubType 2 : [00001001]  [Length SubType: "},
    };
    for (const Case& c : cases) {
        // One byte, then a string filling the rest: the nested sub-type starts at 0x1001, and its
        // string is size - 1 bytes long.
        const auto lines = dump(c.key, std::vector<uint8_t>(c.size, 0x41));
        ASSERT_GT(lines.size(), 4u);
        // lines[3] comes after the header, the outer Start line and the byte field.
        EXPECT_EQ(lines[3], c.start) << c.key;
        EXPECT_EQ(lines[4], "++02:[00001001] FIXED STRING/ASCIIZ:     Length:" + str_form(double(c.size - 1))) << c.key;
        EXPECT_EQ(lines.back(), "+End SubType 1 : ");
    }
}

// Each unnamed field's line shows its type name. The sizes sum to 1+2+4+2+4+8+4+8+10+8+8+1 = 60,
// the length of data.
TEST(TypeDumpLines, UnnamedElementsShowTheirTypeName) {
    const std::vector<uint8_t> data(60, 0);
    const auto lines = dump("[?,??,???,%,&,&&,!,#,##,@,@@,$1]", data);
    const std::vector<std::string> names = {"BYTE", "WORD", "DWORD", "INTEGER", "LONG INTEGER", "QUAD",
                                            "SINGLE PRECISION", "DOUBLE PRECISION", "EXTENDED PRECISION",
                                            "CURRENCY", "EXTENDED CURRENCY", "FIXED STRING/ASCIIZ"};
    ASSERT_GE(lines.size(), 2 + names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& line = lines[2 + i];
        // The prefix "+NN:[XXXXXXXX] " is 15 characters long, so the type name starts at column
        // 15.
        EXPECT_EQ(line.substr(15, names[i].size() + 2), names[i] + ": ") << line;
    }
    // The twelfth field sits at 0x1000 + 59 = 0x103B.
    EXPECT_EQ(lines[13], "+0C:[0000103B] FIXED STRING/ASCIIZ:     Length: 1");
}

// The n lowest bytes of v, lowest first: le(0x1234, 2) gives {0x34, 0x12}.
std::vector<uint8_t> le(uint64_t v, size_t n) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(v >> (8 * i));
    return b;
}
template <class T>
std::vector<uint8_t> raw(T v) {
    std::vector<uint8_t> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

// element_value_text writes the stored bytes in hex, then <>, then the same bytes reversed, then
// the value. For byte, word, dword, integer and long, the d suffix and the dotted nibble bits come
// only with the binary flag. Quad, floating, extended and currency kinds always end in d and, in
// these cases, never show bits. kW and kD read unsigned; kI and kL read signed.
TEST(TypeDumpLines, ValueFormats) {
    struct Case { ClientKind kind; std::vector<uint8_t> bytes; bool binary; std::string text; };
    // Currency kinds are scaled int64 values: kC divides by 10,000 (12345678 gives 1,234.5678) and
    // kX by 100 (150 gives 1.50). Values between -1 and 1 lose their leading zero (-.25000000,
    // -.5000), while zero prints as 0.00. Single, double and extended print 8, 16 and 18 decimals.
    const Case cases[] = {
        {ClientKind::kB, {0x12}, true, "12 <> 12 h = 18 d = 0001.0010 b"},
        {ClientKind::kB, {0xFF}, false, "FF <> FF h = 255"},
        {ClientKind::kW, le(0x1234, 2), false, "3412 <> 1234 h = 4,660"},
        {ClientKind::kW, le(0x1234, 2), true, "3412 <> 1234 h = 4,660 d = 0001.0010.0011.0100 b"},
        {ClientKind::kD, le(0xFFFFFFFF, 4), true,
         "FFFFFFFF <> FFFFFFFF h = 4,294,967,295 d = 1111.1111.1111.1111.1111.1111.1111.1111 b"},
        {ClientKind::kI, le(0xFFFF, 2), true, "FFFF <> FFFF h = -1 d = 1111.1111.1111.1111 b"},
        {ClientKind::kI, le(0x8000, 2), false, "0080 <> 8000 h = -32,768"},
        {ClientKind::kL, le(0x80000000, 4), false, "00000080 <> 80000000 h = -2,147,483,648"},
        {ClientKind::kQ, le(0x7FFFFFFFFFFFFFFF, 8), true,
         "FFFFFFFFFFFFFF7F <> 7FFFFFFFFFFFFFFF h = 9,223,372,036,854,775,807 d"},
        {ClientKind::kQ, raw<int64_t>(-1234567), false, "7929EDFFFFFFFFFF <> FFFFFFFFFFED2979 h = -1,234,567 d"},
        {ClientKind::kN, raw(1.5f), true, "0000C03F <> 3FC00000 h = 1.50000000 d"},
        {ClientKind::kN, raw(-0.25f), false, "000080BE <> BE800000 h = -.25000000 d"},
        {ClientKind::kU, raw(-0.1), true, "9A9999999999B9BF <> BFB999999999999A h = -.1000000000000000 d"},
        {ClientKind::kU, raw(1234567.5), false, "0000008087D63241 <> 4132D68780000000 h = 1,234,567.5000000000000000 d"},
        {ClientKind::kE, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, true,
         "0000000000000080FF3F <> 3FFF8000000000000000 h = 1.000000000000000000 d"},
        {ClientKind::kE, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}, false,
         "00000000000000A000C0 <> C000A000000000000000 h = -2.500000000000000000 d"},
        {ClientKind::kC, raw<int64_t>(12345678), false, "4E61BC0000000000 <> 0000000000BC614E h = 1,234.5678 d"},
        {ClientKind::kC, raw<int64_t>(-5000), true, "78ECFFFFFFFFFFFF <> FFFFFFFFFFFFEC78 h = -.5000 d"},
        {ClientKind::kX, raw<int64_t>(150), false, "9600000000000000 <> 0000000000000096 h = 1.50 d"},
        {ClientKind::kX, raw<int64_t>(INT64_MIN), false,
         "0000000000000080 <> 8000000000000000 h = -92,233,720,368,547,758.08 d"},
        {ClientKind::kX, raw<int64_t>(0), false, "0000000000000000 <> 0000000000000000 h = 0.00 d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(element_value_text(c.kind, c.bytes, c.binary), c.text) << c.text;
}

// A * on a fixed string has no effect: both keys give identical lines.
TEST(TypeDumpLines, BinaryMarkerOnAFixedStringChangesNothing) {
    const std::vector<uint8_t> data = {'a', 'b', 'c'};
    EXPECT_EQ(dump("[*$3>s]", data), dump("[$3>s]", data));
}

// 300 byte fields in an unnamed sub-type, each byte holding its field number modulo 256. Field
// numbers print only their low two hex digits. Field 256 shows 00 at 0x10FF with byte 0, and field
// 300 = 0x12C shows 2C at 0x112B with byte 44.
TEST(TypeDumpLines, FieldNumbersAreTwoHexDigits) {
    std::string key = "[";
    for (int i = 1; i <= 300; ++i) key += i == 1 ? "?" : ",?";
    key += "]";
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < 300; ++i) data[i] = uint8_t(i + 1);
    const auto lines = dump(key, data);
    // The header, the Start line, 300 fields and the End line.
    ASSERT_EQ(lines.size(), 1u + 1 + 300 + 1);
    EXPECT_EQ(lines[1], "+Start SubType 1 : [00001000]  [Length SubType: 0012C h = 300 d ]");
    EXPECT_EQ(lines[1 + 256], "+00:[000010FF] BYTE: 00 <> 00 h = 0");
    EXPECT_EQ(lines[1 + 300], "+2C:[0000112B] BYTE: 2C <> 2C h = 44");
}

// The key's outer brackets belong to two side-by-side sub-types, so % stands outside both; its
// line has no + and no number. Numbering still counts it and the hidden byte, so the & is field
// 04.
TEST(TypeDumpLines, FieldsOutsideEverySubTypeHaveNoNumber) {
    const auto lines = dump("[?],-?,%,[&]", {1, 2, 3, 0, 4, 0, 0, 0});
    const std::vector<std::string> want = {
        "L: [ 1 / 1 ] : [Adrs: 00001000h= 4,096d] : Leng[Type:08h =8d   TypeElems:08h= 8d]",
        "+Start SubType 1 : [00001000]  [Length SubType: 001 h = 1 d ]",
        "+01:[00001000] BYTE: 01 <> 01 h = 1",
        "+End SubType 1 : ",
        ":[00001002] INTEGER: 0300 <> 0003 h = 3",
        "+Start SubType 2 : [00001004]  [Length SubType: 004 h = 4 d ]",
        "+04:[00001004] LONG INTEGER: 04000000 <> 00000004 h = 4",
        "+End SubType 2 : ",
    };
    EXPECT_EQ(lines, want);
}

// A 40-character name pushes the extended-precision line past 106 characters. It is cut at its
// last =, which ends the first line and starts the second, right-aligned to the width.
TEST(TypeDumpLines, LongLineIsCutAtItsLastEqualsSign) {
    const std::string name(40, 'N');
    const std::vector<uint8_t> one = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    const auto lines = dump("[##>" + name + "]", one);
    // The header, the Start line, the two halves and the End line.
    ASSERT_EQ(lines.size(), 5u);
    const std::string head = "+01:[00001000] " + name + ": 0000000000000080FF3F <> 3FFF8000000000000000 h =";
    EXPECT_EQ(lines[2], head);
    const std::string rest = "= 1.000000000000000000 d";
    EXPECT_EQ(lines[3], std::string(106 - rest.size(), ' ') + rest);
    EXPECT_EQ(lines[4], "+End SubType 1 : ");
}

// A rest wider than the line itself (a huge double) goes on over several right-aligned
// lines instead of losing its leading digits.
TEST(TypeDumpLines, RestWiderThanTheLineIsKeptWhole) {
    // 1e300 printed in grouped decimal with 16 decimals is far wider than 106 characters.
    const auto lines = dump("[#>big]", raw(1e300));
    ASSERT_GT(lines.size(), 5u);
    EXPECT_TRUE(lines[2].ends_with(" h =")) << lines[2];
    std::string rest;
    // Every line between the head and the End line is exactly 106 wide. Joined and stripped of
    // leading blanks, they give the whole value.
    for (size_t i = 3; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 106u);
        rest += lines[i];
    }
    rest.erase(0, rest.find_first_not_of(' '));
    EXPECT_EQ(rest, "= " + grouped(static_cast<long double>(1e300), ",.################") + " d");
    EXPECT_EQ(lines.back(), "+End SubType 1 : ");
}

// The export ends its lines while it builds them. That must give the very lines of the plain
// list with CR LF added, also where a hidden field makes the wrap rule look back at a line
// already ended: lines of 105 and 106 characters stay whole, a long one is cut once.
TEST(TypeDumpLines, LineEndsAddedWhileBuildingChangeNothingElse) {
    // Names of 1 to 40 characters, in three key shapes with a hidden field before or after the
    // long one, give element lines of many lengths. The list built with line ends (the final true)
    // must equal the plain list with CR LF added to each non-empty line. Empty lines stay empty in
    // both.
    const std::vector<uint8_t> data(64, 0x41);
    std::set<size_t> lengths;
    // Names of 1 to 40 characters take the element line across the width.
    for (size_t name_len = 1; name_len <= 40; ++name_len) {
        const std::string name(name_len, 'n');
        for (const std::string& key : {"[*&>" + name + ",-?,-??]", "[[*&>" + name + "],-?]", "[-?,*&>" + name + ",-&]"}) {
            const KeyParse r = parse_typeelem_key(key, 64);
            ASSERT_TRUE(r.ok) << key;
            auto plain = type_dump_lines("L", " 1 / 1", 0x1000, 64, r.key, data, 106);
            const auto ended = type_dump_lines("L", " 1 / 1", 0x1000, 64, r.key, data, 106, true);
            for (auto& l : plain) {
                lengths.insert(l.size());
                if (!l.empty()) l += "\r\n";
            }
            EXPECT_EQ(ended, plain) << key;
        }
    }
    // Guards the fixture: at least one plain line must be exactly 105 characters long and one
    // exactly 106.
    EXPECT_TRUE(lengths.count(105) && lengths.count(106)) << "the fixture no longer reaches the width";
}

// The list starts with fields + 15 lines; Start and End lines written between its room
// checks would have run past it. Every line must be there.
TEST(TypeDumpLines, ManyStartAndEndLinesOnOneField) {
    std::string key = std::string(15, '[') + "?" + std::string(15, ']');
    const auto lines = dump(key, {9});
    // The header, 15 Start lines, the field and 15 End lines.
    ASSERT_EQ(lines.size(), 1u + 15 + 1 + 15);
    for (int d = 1; d <= 15; ++d) {
        EXPECT_EQ(lines[size_t(d)], std::string(size_t(d), '+') + "Start SubType" + str_form(d) +
                                        " : [00001000]  [Length SubType: 001 h = 1 d ]");
        EXPECT_EQ(lines[16 + size_t(d)], std::string(size_t(16 - d), '+') + "End SubType" + str_form(16 - d) + " : ");
    }
    EXPECT_EQ(lines[16], std::string(15, '+') + "01:[00001000] BYTE: 09 <> 09 h = 9");
}

// 100,000 byte fields in the sub-type R. The last is field 100000 = 0x186A0, shown as A0, at
// 0x12F000 + 99999 = 0x14769F, holding 0x5A = 90. The batch ends with the End line and an empty
// line.
TEST_F(TypeDumpTest, HundredThousandFields) {
    std::string key = "[R";
    for (int i = 0; i < 100000; ++i) key += i ? ",?" : "?";
    key += "]";
    const std::vector<uint8_t> data(100000, 0x5A);
    EXPECT_EQ(debugt("Many", data, 100000, key), 1);
    EXPECT_TRUE(last.ends_with("+A0:[0014769F] BYTE: 5A <> 5A h = 90\r\n+End R : \r\n\r\n")) << last.substr(last.size() - 80);
}

}  // namespace
}  // namespace qv::test
