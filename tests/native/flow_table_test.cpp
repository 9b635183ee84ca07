// The flow table alone: its index, the status names, a text row and the apply step, with no
// library around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arrays/string_array.h"
#include "core/flow_table.h"

namespace qv::test {
namespace {

TEST(FlowTablePart, RowsAreFoundByTheirExactLabel) {
    FlowTable t;
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(t.find("a"), 0);
    EXPECT_EQ(t.append("a"), 1);
    EXPECT_EQ(t.append("Ab"), 2);
    EXPECT_EQ(t.find("a"), 1);
    EXPECT_EQ(t.find("Ab"), 2);
    EXPECT_EQ(t.find("AB"), 0);
    EXPECT_EQ(t.label(2), "Ab");
    // The capacity grows by ten once the rows reach it.
    EXPECT_EQ(t.capacity(), 10);
    for (int i = 3; i <= 10; ++i) t.append("row" + std::to_string(i));
    EXPECT_EQ(t.capacity(), 20);
    for (int i = 3; i <= 10; ++i) EXPECT_EQ(t.find("row" + std::to_string(i)), i);
}

TEST(FlowTablePart, StatusNames) {
    const std::pair<int32_t, const char*> cases[] = {{0, ""},       {10, ""},        {11, "AB"},    {22, "AX"},
                                                     {23, "M"},     {26, "L"},       {27, "IB"},    {39, "CK"},
                                                     {40, "C"},     {41, "AB(err)"}, {56, "L(err)"}, {70, "C(err)"},
                                                     {71, "C(cmp.)"}, {72, ""}};
    for (const auto& [code, name] : cases) EXPECT_EQ(status_name(code), name) << code;
}

TEST(FlowTablePart, ATextRowShowsTheRecord) {
    FlowTable t;
    const int32_t i = t.append("Row");
    FlowRecord& r = t.record(i);
    r.sequence = 17;
    r.count = 3;
    r.status = 26;
    // Options +S -W +I, insert switch, the export's own window and stop; option -F.
    r.attention = 0x7A000E;
    r.state = 0x8;
    OwnedStringArray rows(1, 1, 0, 12);
    build_flow_rows(t, rows);
    EXPECT_EQ(rows.get(1, kColRow), "   1");
    EXPECT_EQ(rows.get(1, kColSequence), "       17");
    EXPECT_EQ(rows.get(1, kColLabel), "Row");
    EXPECT_EQ(rows.get(1, kColStatus), "L");
    EXPECT_EQ(rows.get(1, kColCount), "   3");
    EXPECT_EQ(rows.get(1, kColSwitches), "EY  :FN  :SN>Yes  :WN>Yes");
    EXPECT_EQ(rows.get(1, kColOptions), "+S -W +I -F");
    EXPECT_EQ(rows.get(1, kColError), "");
    EXPECT_EQ(rows.get(1, kColPutMsg), "");
    EXPECT_EQ(rows.get(1, kColWatchDog), "Disabled");
    // From column 1 on, into another row of the text table: column 0 is left alone.
    OwnedStringArray one(1, 2, 0, 12);
    one.set(2, kColRow, "keep");
    build_flow_row(t, i, one, 2, kColSequence);
    EXPECT_EQ(one.get(2, kColRow), "keep");
    EXPECT_EQ(one.get(2, kColLabel), "Row");
}

TEST(FlowTablePart, TheApplyStepTakesOnlyTheMarkedColumns) {
    FlowTable t;
    t.append("a");
    t.append("b");
    t.record(1).count = 5;
    t.record(2).count = 7;
    t.record(2).attention = 0x4000000;  // watchdog armed
    t.record(2).dog_countdown = 3;
    OwnedStringArray rows(1, 2, 0, 12);
    rows.set(1, kColCount, "  12");
    rows.set(1, kColPutMsg, "on");
    rows.set(2, kColCount, "  99");
    rows.set(2, kColWatchDog, " d");
    rows.set(2, kColPutFile, "OFF");
    std::vector<uint16_t> taken(3, 0);
    taken[1] = column_bit(kColCount);
    taken[2] = column_bit(kColWatchDog) | column_bit(kColPutFile);
    apply_flow_rows(t, rows, 2, taken);
    EXPECT_EQ(t.record(1).count, 12);
    EXPECT_EQ(t.record(1).attention, 0u) << "column 9 was not marked";
    EXPECT_EQ(t.record(2).count, 7) << "column 4 was not marked";
    EXPECT_EQ(t.record(2).attention, 0u);
    EXPECT_EQ(t.record(2).dog_countdown, -1);
    EXPECT_EQ(t.record(2).state, 0x40u);
}

}  // namespace
}  // namespace qv::test
