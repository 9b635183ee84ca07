// The post-call decision, the watchdogs, the Attention and Flow Access windows' buttons, the
// flow-table exports and the Flow Table window.
#include "core/text_forms.h"
#include "library_fixture.h"

namespace qv::test {
namespace {

bool starts_with(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

TEST_F(LibraryTest, StopRulesInOrder) {
    struct Case {
        uint32_t attention;
        bool stops;
    } cases[] = {
        {0x3000000 | 0x80000, true},    // user on beats "-W"
        {0x2000000 | 0x800000, false},  // user off beats an argument error
        {0x800000 | 0x80000, true},     // error beats "-W"
        {0xC0000, true},                // "+W"
        {0x80000 | 0x20000, false},     // "-W" beats the export's request
        {0x20000, true},                // the export asks
        {0x10000, true},                // wait switch
        {0x1, false},
    };
    qv::flowaccessn(lib);
    debugl("-W", "row", "");
    for (const auto& c : cases) {
        lib.flow().record(1).attention = c.attention;
        size_t before = ui.attentions.size();
        qv::post_call(lib, 1, StopText{"t", {}, "T"});
        EXPECT_EQ(ui.attentions.size() - before, c.stops ? 1u : 0u) << std::hex << c.attention;
    }
}

TEST_F(LibraryTest, FirstCallOpensFlowAccessThenStops) {
    ui.on_attention = [](const ScriptedUi::Attention&) { return 77; };
    EXPECT_EQ(debugl("", "Start", "Hello"), 1);
    EXPECT_EQ(ui.flow_access_opened, 1);
    EXPECT_EQ(lib.windows().flow_access_state, 2);
    EXPECT_EQ(lib.windows().flow_access_handle, ui.flow_access_handle);
    EXPECT_EQ(ui.attentions.size(), 1u);
    EXPECT_EQ(lib.counters().dog_countdown, 50);
    debugl("-W", "Start", "");
    EXPECT_EQ(ui.flow_access_opened, 1);
    EXPECT_EQ(lib.counters().dog_countdown, 49);
    EXPECT_EQ(row(1).dog_countdown, -1);
}

TEST_F(LibraryTest, MasterWatchdogOpensFlowTable) {
    qv::debugdy(lib, variant_i32(3));
    for (int i = 0; i < 3; ++i) debugl("-W", "dog", "");
    ASSERT_EQ(ui.lists.size(), 1u);
    EXPECT_TRUE(starts_with(ui.lists[0].caption, "Table Flow(Master WatchDog)     Master[Counter= 3 : WatchDog= 0]"))
        << ui.lists[0].caption;
    EXPECT_EQ(qv::getmasterdog(lib), 3);

    qv::debugdn(lib);
    for (int i = 0; i < 3; ++i) debugl("-W", "dog", "");
    EXPECT_EQ(ui.lists.size(), 1u);
    EXPECT_EQ(qv::getmasterdog(lib), 3);

    // A countdown brought to 0 by a switch export is passed over by the next call.
    qv::debugdy(lib, variant_i32(3));
    qv::debugsy(lib), qv::debugsy(lib), qv::debugsy(lib);
    debugl("-W", "dog", "");
    EXPECT_EQ(qv::getmasterdog(lib), -1);
    EXPECT_EQ(ui.lists.size(), 1u);
    debugl("", "dog", "");
    EXPECT_EQ(qv::getmasterdog(lib), 3);
}

TEST_F(LibraryTest, SpecificWatchdogFromSetTabFlow) {
    debugl("-W", "spec", "");
    OwnedStringArray t(1, 1, 0, 12);
    t.set(1, 2, "spec");
    t.set(1, 4, "1");
    t.set(1, 11, "5");
    EXPECT_EQ(qv::settabflow(lib, t), 1);
    EXPECT_EQ(row(1).dog_limit, 5);
    for (int i = 0; i < 4; ++i) debugl("-W", "spec", "");
    EXPECT_TRUE(ui.lists.empty());
    debugl("-W", "spec", "");
    ASSERT_EQ(ui.lists.size(), 1u);
    EXPECT_TRUE(starts_with(ui.lists[0].caption, "Table Flow(Specific WatchDog)"));
    // The window's apply step took the countdown shown (0) as nothing, then it was reloaded.
    EXPECT_EQ(row(1).dog_countdown, row(1).dog_limit);

    t.set(1, 11, " d");
    qv::settabflow(lib, t);
    EXPECT_EQ(row(1).dog_countdown, -1);
    OwnedStringArray shown(1, 1, 0, 12);
    build_flow_rows(lib.flow(), shown);
    EXPECT_EQ(shown.get(1, 11), "Disabled");
}

TEST_F(LibraryTest, FlowAccessButtons) {
    debugl("-W", "a", "");
    lib.events().on_flow_access_table();
    EXPECT_TRUE(ui.lists.empty());
    debugl("-W", "a", "");
    ASSERT_EQ(ui.lists.size(), 1u);
    EXPECT_TRUE(starts_with(ui.lists[0].caption, "Table Flow(FlowAccess)"));
    EXPECT_EQ(lib.windows().flow_table_request, 0);

    struct Case {
        const char* answer;
        int32_t limit;
        int32_t disabled;
    } cases[] = {{"25", 25, 0}, {"0", 25, 0}, {"", 25, 0}, {"x", 25, 0}, {" d ", -1, 1}, {"7.5", 8, 1}, {"-3", -1, 1}};
    for (const auto& c : cases) {
        ui.input_answers.push_back(c.answer);
        lib.events().on_flow_access_master_dog();
        EXPECT_EQ(lib.counters().dog_limit, c.limit) << c.answer;
        EXPECT_EQ(lib.counters().dog_disabled, c.disabled) << c.answer;
    }
    EXPECT_EQ(ui.inputs[0].title, "Master Watch Dog");
    EXPECT_EQ(ui.inputs[0].prompt, "Now: 50\r\nD:disable\r\nx>0: new Master Watch Dog");
    EXPECT_EQ(ui.inputs[0].default_text, " 50");

    lib.events().on_flow_access_destroyed();
    EXPECT_EQ(lib.windows().flow_access_handle, 0);
    qv::windo_flow_access(lib);
    EXPECT_EQ(ui.flow_access_opened, 2);
    qv::windo_flow_access(lib);
    EXPECT_EQ(ui.flow_access_opened, 2);
}

TEST_F(LibraryTest, AttentionFlowTableButtonIsGuarded) {
    int nested = 0;
    ui.on_attention = [&](const ScriptedUi::Attention&) {
        ui.on_list = [&](VirtualList&, ScriptedUi::ListShown&) {
            ++nested;
            lib.events().on_attention_flow_table();  // a second click while the table is shown
        };
        lib.events().on_attention_flow_table();
        ui.on_list = nullptr;
        return 0;
    };
    debugl("", "att", "");
    EXPECT_EQ(nested, 1);
    ASSERT_EQ(ui.lists.size(), 1u);
    EXPECT_TRUE(starts_with(ui.lists[0].caption, "Table Flow(Attention)"));
    EXPECT_EQ(ui.lists[0].headers[0], "^Progression   ");
    EXPECT_EQ(ui.lists[0].headers.size(), 13u);
}

TEST_F(LibraryTest, AttentionWindowThatCannotOpen) {
    struct FailingUi : ScriptedUi {
        int32_t attention(const std::string&, const std::string&, const WindowLook&, int32_t&) override { return 0; }
    } failing;
    Library l(failing);
    l.first_call_init();
    EXPECT_EQ(qv::windo_attention(l, "t", "T"), 0);
    ASSERT_EQ(failing.boxes.size(), 1u);
    EXPECT_EQ(failing.boxes[0].text, "Error to open WinAttention");
    EXPECT_EQ(failing.boxes[0].title, "PowerBASIC");
    EXPECT_EQ(l.windows().attention_handle, 0);
}

TEST_F(LibraryTest, FlowTableWindowEditsApply) {
    qv::flowaccessn(lib);
    debugl("-W", "first", "");
    debugl("-W", "second", "");
    ui.on_list = [](VirtualList& m, ScriptedUi::ListShown&) {
        // Opened sorted by sequence, latest first.
        EXPECT_EQ(m.cell_text(0, 2), "second");
        m.set_cell(1, 10, "on");  // "first": stop at every call
        m.set_cell(0, 9, "OFF");  // "second": no more window output
    };
    EXPECT_EQ(qv::pulluptabflow(lib), 0);
    ASSERT_EQ(ui.lists.size(), 1u);
    EXPECT_TRUE(starts_with(ui.lists[0].caption, "Table Flow(PullUpTabFlow)"));
    EXPECT_EQ(row(1).attention & 0x3000000, 0x3000000u);
    EXPECT_EQ(row(2).attention & 0x60, 0x40u);
    size_t stops = ui.attentions.size();
    debugl("-W", "first", "");
    EXPECT_EQ(ui.attentions.size(), stops + 1);
    const std::string before = winmsg();
    debugl("-W", "second", "");
    EXPECT_EQ(winmsg(), before);
}

TEST_F(LibraryTest, FlowTableWindowAppliesEveryRowToItsOwnLabel) {
    // Past 9999 rows the four-column row number no longer sorts back into table order.
    qv::flowaccessn(lib);
    for (int i = 1; i <= 10001; ++i) {
        std::string o = "-W";
        lib.register_call(o, "L" + std::to_string(i));
    }
    lib.flow().record(10000).attention |= 0x60;
    qv::pulluptabflow(lib);
    EXPECT_EQ(row(10000).attention & 0x60, 0x60u);
    EXPECT_EQ(row(1000).attention & 0x60, 0u);
    EXPECT_EQ(row(1).attention & 0x60, 0u);
}

TEST_F(LibraryTest, GetTabFlowModes) {
    OwnedStringArray t(1, 5, 0, 12);
    int32_t mode = 0;
    EXPECT_EQ(qv::gettabflow(lib, t, mode), 0);
    EXPECT_EQ(mode, -3);

    qv::flowaccessn(lib);
    debugl("-W", "Alpha", "");
    debugl("-W", "Beta", "");
    debugl("-W", "Alpha", "");
    t.set(1, 0, "keep");
    mode = 2;
    EXPECT_EQ(qv::gettabflow(lib, t, mode), 2);
    EXPECT_EQ(mode, -5);
    EXPECT_EQ(t.get(1, 2), "Alpha");  // latest sequence first
    EXPECT_EQ(t.get(2, 2), "Beta");
    EXPECT_EQ(t.get(1, 0), "keep");
    mode = 0;
    qv::gettabflow(lib, t, mode);
    EXPECT_EQ(t.get(1, 2), "Alpha");
    EXPECT_EQ(t.get(2, 2), "Beta");

    t.set(1, 2, "beta");
    EXPECT_EQ(qv::gettabflow(lib, t, mode), 2);
    EXPECT_EQ(mode, -4);
    EXPECT_EQ(t.get(1, 4), "   1");
    t.set(1, 2, "gamma");
    EXPECT_EQ(qv::gettabflow(lib, t, mode), 0);
    EXPECT_EQ(mode, -1);

    OwnedStringArray small(1, 1, 0, 12);
    EXPECT_EQ(qv::gettabflow(lib, small, mode), -2);
    EXPECT_EQ(mode, -2);
    EXPECT_EQ(small.get(1, 2), "");

    OwnedStringArray wrong(1, 5, 0, 11);
    mode = 9;
    EXPECT_EQ(qv::gettabflow(lib, wrong, mode), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(lib.flow().label(3), "GetTabFlow_err_subscript");
}

TEST_F(LibraryTest, SetTabFlowRows) {
    qv::flowaccessn(lib);
    debugl("-W", "Existing", "");
    debugl("-W", "Existing", "");
    OwnedStringArray t(1, 1, 0, 12);
    t.set(1, 2, "Existing");
    t.set(1, 9, "off");
    EXPECT_EQ(qv::settabflow(lib, t), 1);
    EXPECT_EQ(row(1).count, 2);  // the registration's own count is undone
    OwnedStringArray shown(1, 2, 0, 12);
    build_flow_rows(lib.flow(), shown);
    EXPECT_EQ(shown.get(1, 9), "OFF");
    const std::string before = winmsg();
    debugl("-W", "Existing", "");
    EXPECT_EQ(winmsg(), before);

    OwnedStringArray n(1, 1, 0, 12);
    n.set(1, 2, "NewCmp");
    n.set(1, 5, "= <");
    EXPECT_EQ(qv::settabflow(lib, n), 2);
    EXPECT_EQ(row(2).status, 40);
    EXPECT_EQ(row(2).count, 0);
    EXPECT_EQ(std::string(row(2).op.data(), 8), "=<      ");
    EXPECT_EQ(row(2).row_options & 1, 1u);
    n.set(1, 5, "b");
    qv::settabflow(lib, n);
    EXPECT_EQ(std::string(row(2).op.data(), 8), "B       ");
    EXPECT_EQ(row(2).row_options & 1, 0u);

    // A round trip of a row whose operator field was never written does not make it a comparison.
    OwnedStringArray g(1, 1, 0, 12);
    g.set(1, 2, "Existing");
    int32_t mode = 0;
    qv::gettabflow(lib, g, mode);
    g.set(1, 2, "Existing");
    qv::settabflow(lib, g);
    EXPECT_EQ(row(1).status, 26);

    OwnedStringArray blank(1, 1, 0, 12);
    EXPECT_EQ(qv::settabflow(lib, blank), 0);
    OwnedStringArray wrong(1, 1, 0, 3);
    EXPECT_EQ(qv::settabflow(lib, wrong), 0);
    EXPECT_EQ(lib.flow().label(3), "SetTabFlow_err_label");
    EXPECT_EQ(lib.flow().label(4), "SetTabFlow_err_subscript");
}

// ---- what the Flow Table window takes back ----------------------------------------------

// The count column of a label's row, as GETTABFLOW hands it out.
std::string count_cell(Library& lib, const std::string& label) {
    OwnedStringArray t(1, 1, 0, 12);
    t.set(1, 2, label);
    int32_t mode = 0;
    qv::gettabflow(lib, t, mode);
    return t.get(1, 4);
}

TEST_F(LibraryTest, CallsMadeWhileTheFlowTableIsOpenKeepTheirCount) {
    qv::flowaccessn(lib);
    debugl("-W", "Timer", "before");
    // While the window waits, the client's timer goes on calling, and a new label appears.
    ui.on_list = [&](VirtualList&, ScriptedUi::ListShown&) {
        for (int i = 0; i < 12; ++i) debugl("-W", "Timer", "t");
        debugl("+S-W", "Late", "new");
    };
    qv::pulluptabflow(lib);
    ui.on_list = nullptr;
    EXPECT_EQ(row(1).count, 13);
    EXPECT_EQ(count_cell(lib, "Timer"), "  13");
    EXPECT_EQ(lib.flow().label(2), "Late");
    EXPECT_EQ(row(2).count, 1);
    EXPECT_EQ(row(2).attention & 0xC, 0xCu);
    EXPECT_EQ(debugl("-W", "Timer", ""), 14);
}

TEST_F(LibraryTest, CountsOfTenThousandAndMoreSurviveTheFlowTable) {
    qv::flowaccessn(lib);
    qv::debugdn(lib);
    for (int i = 0; i < 10005; ++i) debugl("-S-W", "Loop", "");
    qv::pulluptabflow(lib);  // closed with Esc, no edits
    EXPECT_EQ(debugl("-S-W", "Loop", ""), 10006);
    // The master watchdog's window, opened every 50 calls, takes nothing back either.
    qv::debugdy(lib, variant_i32(50));
    for (int i = 0; i < 120; ++i) debugl("-S-W", "Loop", "");
    EXPECT_EQ(ui.lists.size(), 3u);
    EXPECT_EQ(row(1).count, 10126);
}

TEST_F(LibraryTest, FlowTableTakesBackOnlyTheCellsTheUserChanged) {
    qv::flowaccessn(lib);
    debugl("-W", "Edited", "");
    debugl("-W", "Armed", "");
    debugl("-W", "Counted", "");
    OwnedStringArray arm(1, 1, 0, 12);
    arm.set(1, 2, "Armed");
    arm.set(1, 11, "5");
    qv::settabflow(lib, arm);
    debugl("-W", "Armed", "");
    debugl("-W", "Armed", "");  // countdown 3 of 5
    ASSERT_EQ(row(2).dog_countdown, 3);
    ui.on_list = [&](VirtualList& m, ScriptedUi::ListShown&) {
        // Meanwhile the client calls "Edited" twice more; the user edits one cell of it and
        // the counter of "Counted".
        debugl("-W", "Edited", "");
        debugl("-W", "Edited", "");
        for (int32_t i = 0; i < m.row_count(); ++i) {
            if (m.cell_text(i, 2) == "Edited") m.set_cell(i, 9, "off");
            if (m.cell_text(i, 2) == "Counted") m.set_cell(i, 4, "  40");
        }
    };
    qv::pulluptabflow(lib);
    ui.on_list = nullptr;
    EXPECT_EQ(row(1).count, 3);
    EXPECT_EQ(row(1).attention & 0x60, 0x40u);
    // Shown but not changed: the armed watchdog keeps its limit and its countdown.
    EXPECT_EQ(row(2).dog_limit, 5);
    EXPECT_EQ(row(2).dog_countdown, 3);
    EXPECT_EQ(row(3).count, 40);
    EXPECT_EQ(row(3).attention & 0x60, 0u);
}

TEST_F(LibraryTest, SetTabFlowAppliesWhatTheClientPasses) {
    qv::flowaccessn(lib);
    qv::debugdn(lib);
    for (int i = 0; i < 10005; ++i) debugl("-S-W", "Big", "");
    debugl("-W", "Other", "");
    OwnedStringArray t(1, 1, 0, 12);
    t.set(1, 2, "Other");
    t.set(1, 10, "on");
    EXPECT_EQ(qv::settabflow(lib, t), 2);
    EXPECT_EQ(row(2).attention & 0x3000000, 0x3000000u);
    EXPECT_EQ(row(2).count, 1);       // its own registration undone
    EXPECT_EQ(row(1).count, 10005);   // another row is not rewritten from its texts
    t.set(1, 2, "Big");
    t.set(1, 10, "");
    t.set(1, 12, "ON");
    EXPECT_EQ(qv::settabflow(lib, t), 1);
    EXPECT_EQ(row(1).count, 10005);
    EXPECT_EQ(row(1).state & 0x60, 0x60u);
    t.set(1, 4, "12345");
    qv::settabflow(lib, t);
    EXPECT_EQ(row(1).count, 12345);
}

// ---- the order of GETTABFLOW mode 2 ------------------------------------------------------

TEST_F(LibraryTest, GetTabFlowModeTwoOrder) {
    // Column 1 is the sequence number right-aligned in 9 columns (cut to its last 9); the rows
    // come in descending byte order of that text, rows with the same text in table order.
    struct Case {
        std::vector<int32_t> sequences;  // of the labels A, B, C, ... in table order
        std::string order;               // the labels as mode 2 returns them
    } cases[] = {
        {{5, 9, 7}, "BCA"},
        {{4, 8, 4, 8}, "BDAC"},
        {{3, 3, 3}, "ABC"},
        {{1, 2, 3, 4, 5, 6}, "FEDCBA"},
        {{-5, 7, 100000000, 99999999}, "CDAB"},   // "100000000" > " 99999999" > "       -5" > "        7"
        {{1000000000, 123, 200000000}, "CAB"},     // "200000000" > "000000000" > "      123"
        {{10, 9, 10, 100, 9}, "DACBE"},
    };
    for (const auto& c : cases) {
        ScriptedUi u;
        Library l(u);
        l.first_call_init("");
        qv::flowaccessn(l);
        const int32_t n = int32_t(c.sequences.size());
        for (int32_t i = 0; i < n; ++i) {
            std::string o = "-W";
            l.register_call(o, std::string(1, char('A' + i)));
        }
        for (int32_t i = 0; i < n; ++i) l.flow().record(i + 1).sequence = c.sequences[size_t(i)];
        OwnedStringArray t(1, n, 0, 12);
        for (int32_t i = 1; i <= n; ++i) t.set(i, 0, "row " + std::to_string(i));
        int32_t mode = 2;
        EXPECT_EQ(qv::gettabflow(l, t, mode), n);
        EXPECT_EQ(mode, -5);
        std::string got;
        for (int32_t i = 1; i <= n; ++i) {
            got += t.get(i, 2);
            // Each row's cells travel together; column 0 stays the caller's.
            const int32_t from = t.get(i, 2)[0] - 'A' + 1;
            EXPECT_EQ(t.get(i, 1), str_right(c.sequences[size_t(from - 1)], 9));
            EXPECT_EQ(t.get(i, 4), "   1");
            EXPECT_EQ(t.get(i, 0), "row " + std::to_string(i));
        }
        EXPECT_EQ(got, c.order);
    }
}

TEST_F(LibraryTest, GetTabFlowModeTwoAsNeighbourPasses) {
    // Many rows with few distinct sequence numbers, against the passes over neighbouring rows
    // done on the texts themselves.
    qv::flowaccessn(lib);
    const int32_t n = 400;
    uint32_t x = 12345;
    for (int32_t i = 1; i <= n; ++i) {
        std::string o = "-W";
        lib.register_call(o, "L" + std::to_string(i));
    }
    for (int32_t i = 1; i <= n; ++i) {
        x = x * 1103515245u + 12345u;
        lib.flow().record(i).sequence = int32_t((x >> 16) % 40) - 5;
    }
    std::vector<std::pair<std::string, std::string>> rows;  // sequence text, label
    for (int32_t i = 1; i <= n; ++i) rows.emplace_back(str_right(row(i).sequence, 9), lib.flow().label(i));
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < rows.size(); ++i)
            if (rows[i].first < rows[i + 1].first) {
                std::swap(rows[i], rows[i + 1]);
                swapped = true;
            }
    }
    OwnedStringArray t(1, n, 0, 12);
    int32_t mode = 2;
    ASSERT_EQ(qv::gettabflow(lib, t, mode), n);
    for (int32_t i = 1; i <= n; ++i) {
        EXPECT_EQ(t.get(i, 1), rows[size_t(i - 1)].first) << i;
        EXPECT_EQ(t.get(i, 2), rows[size_t(i - 1)].second) << i;
    }
}

}  // namespace
}  // namespace qv::test
