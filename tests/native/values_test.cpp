// DEBUGC, DEBUGM and DEBUGV in the core, with a scripted user.
#include "core/text_forms.h"
#include "library_fixture.h"
#include "values/compare.h"
#include "values/memory_dump.h"
#include "values/value_list.h"

namespace qv::test {
namespace {

VariantValue none() { return variant_empty(); }
VariantValue s(const std::string& t) { return variant_string(t); }
VariantValue d(double v) { return variant_double(v); }
// Returns a copy with the by_ref flag set. A string passed this way is rejected as Compare
// ("compare is numeric=<"). DebugV shows such a value as 0.
VariantValue by_ref(VariantValue v) {
    v.by_ref = true;
    return v;
}

// Each test starts from a fresh library on which qv::flowaccessn has been called. The debugc
// wrapper keeps, in last, only the window text that the one call appended.
class ValuesTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // DebugCErrorTable repeats this same TearDown/SetUp/flowaccessn sequence to reset the
        // library between its cases.
        qv::flowaccessn(lib);
    }
    int32_t debugc(const std::string& label, const VariantValue& x, const VariantValue& c, const VariantValue& y,
                   std::string options = "") {
        size_t before = winmsg().size();
        int32_t r = qv::debugc(lib, options, label, x, c, y);
        // Clamping to the current size keeps substr from throwing if the window text is shorter
        // than it was before the call.
        last = winmsg().substr(std::min(before, winmsg().size()));
        return r;
    }
    // The text of the last batch without its closing CR LF.
    std::string line() const { return last.substr(0, last.size() - 2); }
    // Bring the master counter to n - 1 before the call that follows.
    void master_at(int32_t n) { lib.counters().master_counter = n - 1; }
    // Window text written by the most recent debugc call, including its closing CR LF.
    std::string last;
};

TEST_F(ValuesTest, DebugCWorkedExamples) {
    master_at(5);
    // The leading blanks of "  >" are dropped. 10 > 20 is false, so the call returns the row count
    // 1 and raises no attention.
    EXPECT_EQ(debugc("L", d(10), s("  >"), d(20)), 1);
    EXPECT_EQ(line(), "L:[Compare] : [ 1 / 5 ] : 10 >  20 \r\n");
    EXPECT_TRUE(ui.attentions.empty());

    master_at(7);
    // The string comparison holds, so the result is the negated count -1, and a "wait" attention
    // names the label.
    EXPECT_EQ(debugc("S", s("A87654321"), s("<"), s("BBBBBBBBBB")), -1);
    EXPECT_EQ(line(), "S:[Compare] : [ 1 / 7 ] :A87654321 < BBBBBBBBBB\r\n");
    ASSERT_EQ(ui.attentions.size(), 1u);
    EXPECT_EQ(ui.attentions[0].title, "DebugC Attention wait");
    EXPECT_EQ(ui.attentions[0].text, "Label: S");
    // Row 2 belongs to label S. The operator is stored left-aligned and padded with blanks to 8
    // bytes.
    EXPECT_EQ(row(2).status, 40);
    EXPECT_EQ(std::string(row(2).op.data(), 8), "<       ");
}

// Operator spellings are normalised before display: "< =" and "=<" become "<=", "=>" becomes ">=",
// and "<>" is shown as "><". The "=" cases hold for 2.5 = 2 and 3.5 = 4, as rounding half to even
// would give. The string cases compare bytes unsigned, so "\x80" > "a", and a prefix sorts first.
TEST_F(ValuesTest, DebugCOperatorsRoundingAndStrings) {
    struct Case {
        VariantValue x;
        const char* op;
        VariantValue y;
        bool holds;
        const char* shown;
    } cases[] = {
        {d(2), "< =", d(3), true, "<="},   {d(2), "=<", d(3), true, "<="},
        {d(2), "<>", d(3), true, "><"},    {d(3), "><", d(3), false, "><"},
        {d(2.5), "=", d(2), true, "="},    {d(3.5), "=", d(4), true, "="},
        {d(2.4), "=", d(2), true, "="},    {s("a"), ">", s("B"), true, ">"},
        {s("AB"), "<", s("ABC"), true, "<"}, {s("\x80"), ">", s("a"), true, ">"},
        {d(5), "=>", d(5), true, ">="},    {none(), "<", d(1), true, "<"},  // ParamX omitted compares 0
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string label = "k" + std::to_string(n++);
        // Every label is new, so each call is its row's first. The result is therefore -1 when the
        // comparison holds and 1 when it does not.
        const int32_t r = debugc(label, c.x, s(c.op), c.y, "-W");
        EXPECT_EQ(r, c.holds ? -1 : 1) << label;
        // The normalised operator must appear framed by single blanks in the written line.
        EXPECT_NE(last.find(std::string(" ") + c.shown + " "), std::string::npos) << label << last;
    }
}

// With ParamY omitted, X is compared with the row's call count: "3 < 1..3" fails and returns the
// count, while "3 < 4" holds and returns -4.
TEST_F(ValuesTest, DebugCCountFormHoldsFromTheFourthCall) {
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(debugc("L", d(3), s("<"), none()), i);
    EXPECT_EQ(line(), "L:[Compare] : [ 3 / 3 ] : 3 < \r\n");
    EXPECT_TRUE(ui.attentions.empty());
    EXPECT_EQ(debugc("L", d(3), s("<"), none()), -4);
    EXPECT_EQ(ui.attentions.size(), 1u);
    // The stop bit stays: a later failing comparison still stops and returns the positive count.
    EXPECT_EQ(debugc("L", d(3), s(">"), none()), 5);
    EXPECT_EQ(ui.attentions.size(), 2u);
}

// Each case is a malformed call. The checks cover the returned 0, the line, the attention title
// and text, the status, the attention and state bits, and the stored operator (eight NULs when no
// Compare string was given).
TEST_F(ValuesTest, DebugCErrorTable) {
    const std::string usage =
        "Label: L\r\nMust be:\r\nDebugC  \"  \" ,   Label   ,  ParamX (numeric)   ,  Compare\r\n"
        "DebugC  \"  \" ,   Label   ,  ParamX   ,   Compare   ,   ParamY";
    const std::string ops =
        "Label: L\r\nMust be:\r\n"
        "Compare (    < =    )              or          Compare (    <     )              or\r\n"
        "Compare (    < >    )              or          Compare (    =     )              or\r\n"
        "Compare (    = >    )              or          Compare (    >     )              \r\n";
    const std::string kinds =
        "Label: L\r\nMust be:\r\nParamX    And     ParaY   numeric       or\r\nParamX    And     ParaY   string";
    struct Case {
        VariantValue x, c, y;
        int32_t status;
        std::string line, title, text, op;
    } cases[] = {
        {none(), none(), none(), 70, "L:[Label] : [error] : [ 1 / 1 ] : Must be present ParamX",
         "DebugC(ParamX) Attention error", "Label: L", std::string(8, '\0')},
        {s("x"), none(), d(1), 71, "L: [error] : [ 1 / 1 ] : Must be present compare and ParamY with ParaX=String",
         "DebugC Attention error", usage, std::string(8, '\0')},
        {s("x"), s("<"), none(), 70, "L: [error] : [ 1 / 1 ] : Must be present compare and ParamY with ParaX=String",
         "DebugC Attention error", usage, std::string(8, '\0')},
        {s("abc"), s(" <-/"), s("b"), 71, "L:[error] : [ 1 / 1 ] : abc  compare=<-/", "DebugC(Compare) Attention error",
         ops, "<-/     "},
        {d(1), s("<>="), d(2), 71, "L:[error] : [ 1 / 1 ] :   compare=<>=", "DebugC(Compare) Attention error", ops,
         "<>=     "},
        {d(1), s(" < "), s("b"), 70, "L:[error] : [ 1/ 1 ] : ParamX different type of ParamY",
         "DebugC Attention error", kinds, " <      "},
        {d(2.5), none(), d(1), 71, "L:[error] : [ 1 / 1 ] :  2.5", "DebugC Attention error", usage, "        "},
        {d(1), d(3), d(2), 70, "L:[error] : [ 1 / 1 ] : compare is numeric=", "DebugC(Compare) Attention error",
         usage, "        "},
        {d(1), by_ref(s("<")), d(2), 70, "L:[error] : [ 1 / 1 ] : compare is numeric=<",
         "DebugC(Compare) Attention error", usage, "<       "},
    };
    for (const auto& c : cases) {
        // A fresh library per case keeps the erroring label on row 1 with count 1, matching "[ 1 /
        // 1 ]" in every expected line.
        LibraryTest::TearDown();
        LibraryTest::SetUp();
        qv::flowaccessn(lib);
        const size_t stops = ui.attentions.size();
        EXPECT_EQ(debugc("L", c.x, c.c, c.y, "-W"), 0) << c.line;
        EXPECT_EQ(line(), c.line + "\r\n");
        ASSERT_EQ(ui.attentions.size(), stops + 1) << c.line;  // an argument error stops whatever "-W" says
        EXPECT_EQ(ui.attentions.back().title, c.title);
        EXPECT_EQ(ui.attentions.back().text, c.text);
        EXPECT_EQ(row(1).status, c.status) << c.line;
        // Both bits of the mask must be set, not just one of them.
        EXPECT_EQ(row(1).attention & 0x800010u, 0x800010u);
        EXPECT_EQ(row(1).state & 0x10u, 0x10u);
        EXPECT_EQ(std::string(row(1).op.data(), 8), c.op) << c.line;
    }
}

// A blank or empty label is replaced by "DebugC_err_label". Both calls therefore land on row 1,
// which counts 2 and returns 0 each time.
TEST_F(ValuesTest, DebugCLabelError) {
    EXPECT_EQ(debugc("   ", d(1), s("<"), d(2)), 0);
    EXPECT_EQ(debugc("", d(1), s("<"), d(2)), 0);
    EXPECT_EQ(lib.flow().label(1), "DebugC_err_label");
    EXPECT_EQ(row(1).count, 2);
    EXPECT_EQ(line(), "DebugC_err_label:[error] : [ 2 / 2 ] : : Must be: Label different of  ( NULL   or   only Space )\r\n");
    EXPECT_EQ(ui.attentions.back().title, "DebugC(Label) Attention error");
    EXPECT_EQ(ui.attentions.back().text, "Label: DebugC_err_label");
    EXPECT_EQ(row(1).status, 70);
}

TEST_F(ValuesTest, DebugCOperatorOverrideFromTheFlowTable) {
    debugc("L", d(1), s("<"), d(2), "-W");
    // One row indexed 1 with columns 0 to 12. Column 2 holds the label and column 5 the operator.
    OwnedStringArray t(1, 1, 0, 12);
    t.set(1, 2, "L");
    t.set(1, 5, ">");
    qv::settabflow(lib, t);
    // Bit 0 of row_options marks that the row's operator overrides the one in the call.
    EXPECT_EQ(row(1).row_options & 1u, 1u);
    // The row's ">" now beats the call's own "<" (the apply step kept the count the table showed).
    EXPECT_EQ(debugc("L", d(1), s("<"), d(2), "-W"), 2);
    EXPECT_NE(last.find(" 1 >  2 "), std::string::npos) << last;
    // A Compare that is not a string still gives its error.
    EXPECT_EQ(debugc("L", d(1), d(5), d(2), "-W"), 0);
}

TEST_F(ValuesTest, FlowTableSetsTheOverrideOnlyOnRowsTheUserEdited) {
    debugc("A", d(1), s("<"), d(2), "-W");
    debugc("B", d(1), s("<"), d(2), "-W");
    // The user edits B's operator only; opening the window must leave A alone.
    ui.on_list = [](VirtualList& m, ScriptedUi::ListShown&) {
        // Only the list row whose column 2 reads "B" gets a new operator in column 5.
        for (int32_t i = 0; i < m.row_count(); ++i)
            if (m.cell_text(i, 2) == "B") m.set_cell(i, 5, ">");
    };
    qv::pulluptabflow(lib);
    EXPECT_EQ(row(1).row_options & 1u, 0u);
    EXPECT_EQ(row(2).row_options & 1u, 1u);
    EXPECT_EQ(std::string(row(2).op.data(), 8), ">       ");
    // SETTABFLOW without an operator leaves every override as it was.
    OwnedStringArray t(1, 1, 0, 12);
    t.set(1, 2, "A");
    // This table row has no operator in column 5.
    t.set(1, 9, "ON");
    qv::settabflow(lib, t);
    EXPECT_EQ(row(1).row_options & 1u, 0u);
    EXPECT_EQ(row(2).row_options & 1u, 1u);
}

// Each byte takes three characters after a four-character prefix. The running number of the 8th
// byte fills the 8 characters ending at its slot (4 + 3 × 8 = 28): 4 + 16 blanks + "      8 " in
// decimal, 4 + 19 blanks + "0008 " in hex. Bytes 9 and 10 then add 6 blanks.
TEST_F(ValuesTest, MemoryRowsOfTenBytes) {
    std::vector<std::string> lines;
    const std::string data = "ABCDEFGHIJ";
    append_memory_rows(lines, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "dec:" + std::string(16, ' ') + "      8 " + std::string(6, ' '));
    EXPECT_EQ(lines[1], "hex:" + std::string(19, ' ') + "0008 " + std::string(6, ' '));
    EXPECT_EQ(lines[2], "HEX:41 42 43 44 45 46 47 48 49 4A ");
    EXPECT_EQ(lines[3], "ASC: A  B  C  D  E  F  G  H  I  J ");
}

// Bytes are laid out in groups of 32, with four lines (dec, hex, HEX, ASC) per group. Empty input
// still yields the four bare prefixes. So 33 bytes give 8 lines and 1000 bytes give 32 groups, or
// 128 lines.
TEST_F(ValuesTest, MemoryRowsLengthsMarkersAndCharacters) {
    std::vector<uint8_t> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
    struct Case {
        size_t length, lines;
    } cases[] = {{0, 4}, {1, 4}, {32, 4}, {33, 8}, {1000, 128}};
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        append_memory_rows(lines, std::span(bytes).first(c.length));
        ASSERT_EQ(lines.size(), c.lines) << c.length;
        for (size_t g = 0; g < lines.size(); ++g) {
            // This is the number of bytes in line g's group. For example, with length 33 and g =
            // 4, 33 - 32 = 1 byte, so the line is 4 + 3 = 7 characters: "dec:   ".
            const size_t in_group = std::min<size_t>(32, c.length - std::min(c.length, g / 4 * 32));
            EXPECT_EQ(lines[g].size(), 4 + 3 * in_group) << c.length << " line " << g;
        }
        if (c.length == 33) EXPECT_EQ(lines[4], "dec:   ");
        if (c.length == 0) EXPECT_EQ(lines, (std::vector<std::string>{"dec:", "hex:", "HEX:", "ASC:"}));
    }
    std::vector<std::string> lines;
    append_memory_rows(lines, bytes);
    // Byte 1000 is the 8th byte of the 32nd group.
    EXPECT_EQ(lines[124].substr(4 + 3 * 8 - 8, 8), "  1,000 ");
    EXPECT_EQ(lines[125].substr(4 + 3 * 8 - 5, 5), "03E8 ");
    // Running numbers as the grouped form writes them, at every eighth byte of a long block.
    std::vector<uint8_t> big(80000);
    lines.clear();
    append_memory_rows(lines, big);
    for (size_t number : {8u, 1000u, 65536u, 79992u}) {
        const size_t group = (number - 1) / 32, in_group = (number - 1) % 32 + 1;
        EXPECT_EQ(lines[group * 4].substr(4 + 3 * in_group - 8, 8), grouped(static_cast<long double>(number), "######, "))
            << number;
    }
    // In the ASC line, bytes 31, 129 and 255 show as '.', 32 shows as a blank, and 127 and 128 are
    // written as they are.
    const uint8_t chars[] = {31, 32, 127, 128, 129, 255};
    lines.clear();
    append_memory_rows(lines, chars);
    EXPECT_EQ(lines[3], "ASC: .     \x7f  \x80  .  . ");
}

TEST_F(ValuesTest, DebugMLinesAndLabelError) {
    std::string opts = "-w";
    const std::string data(33, 'x');
    master_at(4);
    // DebugM upper-cases the options in place ("-w" becomes "-W"), and the call raises no
    // attention. The header shows the address as eight hex digits followed by 'h'.
    EXPECT_EQ(debugm(lib, opts, "Mem", 0x00401000u, std::span(reinterpret_cast<const uint8_t*>(data.data()), 33)), 1);
    EXPECT_EQ(opts, "-W");
    const std::string w = winmsg();
    EXPECT_EQ(w.substr(0, w.find("\r\n") + 2), "Mem: [ 1 / 4 ] : [Adrs: 00401000h]\r\n");
    // Header, two groups of four, the empty line, and the batch's CR LF.
    size_t ends = 0;
    for (size_t p = 0; (p = w.find("\r\n", p)) != std::string::npos; p += 2) ++ends;
    EXPECT_EQ(ends, 1u + 8u + 1u);
    EXPECT_EQ(row(1).status, 23);
    EXPECT_TRUE(ui.attentions.empty());

    std::string o;
    // A blank label is rejected: the call returns 0, writes under "DebugM_err_label", raises an
    // error attention, and sets that row's status to 53.
    EXPECT_EQ(debugm(lib, o, " ", 0, {}), 0);
    EXPECT_NE(winmsg().find("DebugM_err_label:Must be different of  ( NULL   or   only Space )\r\n"), std::string::npos);
    EXPECT_EQ(ui.attentions.back().title, "DebugM Attention error");
    EXPECT_EQ(ui.attentions.back().text, "Label:DebugM_err_label");
    EXPECT_EQ(row(2).status, 53);
}

// Each value is written followed by ':'. Numbers get a leading blank in place of a '+' sign and
// drop the "0" before the point. An omitted value ends the list, at most six values are shown, and
// a null or referenced value is shown as 0.
TEST_F(ValuesTest, DebugVValues) {
    std::string o;
    VariantValue null_value = variant_empty();
    null_value.type = 1;
    struct Case {
        std::vector<VariantValue> values;
        std::string shown;
    } cases[] = {
        {{}, ""},
        {{s("Outcome= "), d(-1)}, "Outcome= :-1:"},
        {{none(), d(2)}, ""},
        {{s("12"), variant_i32(12)}, "12: 12:"},
        {{null_value}, " 0:"},
        {{by_ref(s("text"))}, " 0:"},
        // A reference to an empty value is shown as 0 and does not end the list.
        {{d(1), by_ref(none()), d(2)}, " 1: 0: 2:"},
        {{by_ref(none())}, " 0:"},
        {{d(1), d(2), d(3), d(4), d(5), d(6), d(7)}, " 1: 2: 3: 4: 5: 6:"},
        {{d(0.1)}, " .100000000000000006:"},
        {{s(std::string(80, '='))}, std::string(80, '=') + ":"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string label = "R" + std::to_string(n++);
        size_t before = winmsg().size();
        master_at(lib.counters().master_counter + 1);
        EXPECT_EQ(debugv(lib, o, label, c.values), 1);
        EXPECT_EQ(winmsg().substr(before),
                  label + ": [ 1 / " + std::to_string(lib.counters().master_counter) + " ] : " + c.shown + "\r\n\r\n");
        // n has already been incremented, so for label R0 this checks row 1, the row the case just
        // created.
        EXPECT_EQ(row(n).status, 25);
    }
    EXPECT_EQ(debugv(lib, o, "", {}), 0);
    EXPECT_NE(winmsg().find("DebugV_err_label:Must be different of  ( NULL   or   only Space )\r\n"), std::string::npos);
    EXPECT_EQ(ui.attentions.back().title, "DebugV Attention error");
    EXPECT_EQ(ui.attentions.back().text, "Label:DebugV_err_label");
}

}  // namespace
}  // namespace qv::test
