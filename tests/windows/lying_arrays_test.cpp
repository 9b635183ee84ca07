// String arrays whose descriptors lie, handed to every export that reads a client's string
// array: a descriptor in freed memory, a data pointer into a freed page, an element handle into
// a freed page, and an element count and upper bound of 100,000 on data of 13 elements that end
// where the readable memory ends. Each export goes on as it does for such an array (no data,
// an empty string, the elements that exist) and never takes the client down.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "client_steps.h"
#include "files.h"
#include "harness.h"
#include "quorvale_client.h"

namespace {

using namespace qvkit;
using namespace qvs;

constexpr size_t kPage = 4096;
constexpr uint32_t kLie = 100000;

// Two pages of address space: the first readable and writable, the second committed and then
// given back to the system (decommitted, still reserved so that nothing else lands there).
class PageEdge {
public:
    PageEdge() {
        base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (!base_) throw std::bad_alloc();
    }
    ~PageEdge() { VirtualFree(base_, 0, MEM_RELEASE); }
    PageEdge(const PageEdge&) = delete;
    PageEdge& operator=(const PageEdge&) = delete;

    // The first byte past the readable page.
    uint8_t* edge() { return base_ + kPage; }
    // Frees the second page; what was written there can no longer be read.
    uint8_t* free_second() {
        VirtualFree(edge(), kPage, MEM_DECOMMIT);
        return edge();
    }

private:
    uint8_t* base_;
};

// A descriptor of a dynamic-string array with these bounds and data, as the client language
// makes it (the kit builds it; only the data address is ours).
PbArrayDescriptor descriptor(void* data, std::vector<Bounds> bounds) {
    StringArray shape(std::move(bounds));
    PbArrayDescriptor d = *shape.desc();
    d.data = data;
    return d;
}

// The lie of the last case: the first dimension claims 1 TO 100,000 and the element count
// 100,000, while the data holds the 13 elements of the real array.
PbArrayDescriptor claiming_100000(void* data, int dims) {
    PbArrayDescriptor d = dims == 1 ? descriptor(data, {{1, 13}}) : descriptor(data, {{1, 1}, {0, 12}});
    d.dims[0].upper = int32_t(kLie);
    d.element_count = kLie;
    return d;
}

// Handles that end exactly where the readable memory ends; "" is the null handle. The
// handles the library left in the elements are freed at the end, except those into the
// freed page.
class EdgeHandles {
public:
    explicit EdgeHandles(const std::vector<std::string>& texts) : n_(texts.size()) {
        h_ = reinterpret_cast<pb_str*>(pages_.edge() - n_ * sizeof(pb_str));
        for (size_t i = 0; i < n_; ++i) h_[i] = texts[i].empty() ? nullptr : alloc_str(texts[i]);
    }
    ~EdgeHandles() {
        for (size_t i = 0; i < n_; ++i)
            if (h_[i] != freed_handle_) free_str(h_[i]);
    }
    void* data() { return h_; }
    // Element i becomes a handle into the freed page.
    void point_into_freed_page(size_t i) {
        free_str(h_[i]);
        freed_handle_ = reinterpret_cast<pb_str>(freed_.free_second() + 16);
        h_[i] = freed_handle_;
    }
    pb_str handle(size_t i) const { return h_[i]; }
    std::string text(size_t i) const { return h_[i] == freed_handle_ ? "<freed>" : read_str(h_[i]); }

private:
    PageEdge pages_, freed_;
    size_t n_;
    pb_str* h_;
    pb_str freed_handle_ = nullptr;
};

// A descriptor copied into memory that is then freed.
struct FreedDescriptor {
    PageEdge pages;
    PbArrayDescriptor* address;
    explicit FreedDescriptor(const PbArrayDescriptor& d) {
        std::memcpy(pages.edge(), &d, sizeof d);
        address = reinterpret_cast<PbArrayDescriptor*>(pages.free_second());
    }
};

std::vector<std::string> numbered_lines(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back("line " + std::to_string(i) + "\r\n");
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l;
    return s;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The four lies on a one-dimensional array of lines, through PUTWINMSG and PUTFILELOG: `send`
// gets the descriptor, the count and the lines that exist, which the batch must show.

template <class Send>
void each_lie_on_lines(Send send) {
    const std::vector<std::string> three = {"one\r\n", "two\r\n", "three\r\n"};
    {
        SCOPED_TRACE("descriptor in freed memory");
        StringArray lines = StringArray::from_lines(three);
        FreedDescriptor freed(*lines.desc());
        send(freed.address, 3, std::string());
    }
    {
        SCOPED_TRACE("data pointer into a freed page");
        PageEdge data;
        PbArrayDescriptor d = descriptor(data.free_second(), {{1, 3}});
        send(&d, 3, std::string());
    }
    {
        SCOPED_TRACE("element handle into a freed page");
        EdgeHandles h(three);
        h.point_into_freed_page(1);
        PbArrayDescriptor d = descriptor(h.data(), {{1, 3}});
        send(&d, 3, std::string("one\r\nthree\r\n"));
    }
    {
        SCOPED_TRACE("count and upper bound of 100,000 on 13 lines");
        const std::vector<std::string> lines = numbered_lines(13);
        EdgeHandles h(lines);
        PbArrayDescriptor d = claiming_100000(h.data(), 1);
        send(&d, int32_t(kLie), joined(lines));
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(h.text(i), lines[i]);
    }
}

TEST(LyingArrays, PutWinMsg) {
    each_lie_on_lines([](PbArrayDescriptor* desc, int32_t count, const std::string& sent) {
        const int32_t before = GETMASTERCOUNTER();
        const std::string text_before = qvh::window_message_text();
        EXPECT_NE(PUTWINMSG(desc, &count), 0);
        EXPECT_EQ(GETMASTERCOUNTER(), before + 1);
        const std::string text = qvh::window_message_text();
        EXPECT_TRUE(ends_with(text, sent + "\r\n")) << text.substr(text.size() > 200 ? text.size() - 200 : 0);
        EXPECT_GT(text.size(), text_before.size());
    });
    // A count in freed memory: no lines.
    PageEdge count_page;
    StringArray lines = StringArray::from_lines({"x\r\n"});
    const int32_t before = GETMASTERCOUNTER();
    EXPECT_NE(PUTWINMSG(lines.desc(), reinterpret_cast<int32_t*>(count_page.free_second())), 0);
    EXPECT_EQ(GETMASTERCOUNTER(), before + 1);
}

TEST(LyingArrays, PutFileLog) {
    DeleteFileA("Quorvale_Log.Txt");  // left by an earlier run; this process starts it anew
    DEBUGFY();
    each_lie_on_lines([](PbArrayDescriptor* desc, int32_t count, const std::string& sent) {
        const std::string before = qvf::read_file("Quorvale_Log.Txt");
        EXPECT_EQ(PUTFILELOG(desc, &count), 0);
        const std::string after = qvf::read_file("Quorvale_Log.Txt");
        ASSERT_GE(after.size(), before.size());
        if (!before.empty()) EXPECT_EQ(after.substr(before.size()), sent);
        else EXPECT_TRUE(ends_with(after, sent));
    });
    DEBUGFN();
}

// The flow table has rows before the table exports are tried.
void some_rows() {
    if (GETTOTFLOW() >= 2) return;
    DynStr opt("-W"), alpha("Alpha"), beta("Beta"), msg("");
    call_without_windows([&] { return DEBUGL(opt.ref(), alpha.ref(), msg.ref()); });
    opt.assign("-W");
    call_without_windows([&] { return DEBUGL(opt.ref(), beta.ref(), msg.ref()); });
}

// A whole 1x13 table of handles at the edge of the readable memory, all empty but for the cells
// given (column -> text).
std::vector<std::string> table_row(std::vector<std::pair<int, std::string>> cells) {
    std::vector<std::string> row(13);
    for (auto& [c, t] : cells) row[size_t(c)] = t;
    return row;
}

TEST(LyingArrays, GetTabFlow) {
    some_rows();
    {
        SCOPED_TRACE("descriptor in freed memory");
        StringArray t({{1, 5}, {0, 12}});
        FreedDescriptor freed(*t.desc());
        int32_t mode = 2;
        EXPECT_EQ(continue_at("DebugL Attention wait", [&] { return GETTABFLOW(freed.address, &mode); }), 0);
        EXPECT_EQ(mode, 0);
    }
    const int32_t rows = GETTOTFLOW();
    {
        SCOPED_TRACE("data pointer into a freed page");
        PageEdge data;
        PbArrayDescriptor d = descriptor(data.free_second(), {{1, 10}, {0, 12}});
        int32_t mode = 2;
        EXPECT_EQ(call_without_windows([&] { return GETTABFLOW(&d, &mode); }), rows);
        EXPECT_EQ(mode, -5);
    }
    {
        SCOPED_TRACE("element handle into a freed page");
        EdgeHandles h(std::vector<std::string>(10 * 13));
        h.point_into_freed_page(2 * 10);  // cell (1, 2), the label
        PbArrayDescriptor d = descriptor(h.data(), {{1, 10}, {0, 12}});
        int32_t mode = 0;
        EXPECT_EQ(call_without_windows([&] { return GETTABFLOW(&d, &mode); }), rows);
        EXPECT_EQ(mode, -5);
        // The unreadable handle was replaced, not released; the table was written.
        EXPECT_EQ(h.text(2 * 10), "Alpha");
        EXPECT_EQ(h.text(2 * 10 + 1), "Beta");
        EXPECT_EQ(h.text(4 * 10), "   1");
    }
    {
        SCOPED_TRACE("count and upper bound of 100,000 on a 1x13 table");
        EdgeHandles h(table_row({{2, "beta"}}));
        PbArrayDescriptor d = claiming_100000(h.data(), 2);
        int32_t mode = 0;
        EXPECT_EQ(call_without_windows([&] { return GETTABFLOW(&d, &mode); }), 2);
        EXPECT_EQ(mode, -4);
        EXPECT_NE(h.handle(2), nullptr) << "the label cell was emptied";
        EXPECT_EQ(h.text(2), "Beta");
        EXPECT_EQ(h.text(4), "   1");
        // The whole table into it: only what the data holds is written.
        EdgeHandles blank(table_row({}));
        PbArrayDescriptor all = claiming_100000(blank.data(), 2);
        mode = 2;
        EXPECT_EQ(call_without_windows([&] { return GETTABFLOW(&all, &mode); }), rows);
        EXPECT_EQ(mode, -5);
    }
    // A mode in freed memory is neither read nor written.
    PageEdge mode_page;
    StringArray t({{1, 10}, {0, 12}});
    EXPECT_EQ(call_without_windows([&] { return GETTABFLOW(t.desc(), reinterpret_cast<int32_t*>(mode_page.free_second())); }),
              rows);
}

TEST(LyingArrays, SetTabFlow) {
    some_rows();
    {
        SCOPED_TRACE("descriptor in freed memory");
        StringArray t({{1, 1}, {0, 12}});
        t.set({1, 2}, "Alpha");
        FreedDescriptor freed(*t.desc());
        EXPECT_EQ(continue_at("DebugL Attention wait", [&] { return SETTABFLOW(freed.address); }), 0);
    }
    {
        SCOPED_TRACE("data pointer into a freed page");
        PageEdge data;
        PbArrayDescriptor d = descriptor(data.free_second(), {{1, 1}, {0, 12}});
        EXPECT_EQ(continue_at("DebugL Attention wait", [&] { return SETTABFLOW(&d); }), 0);
    }
    {
        SCOPED_TRACE("element handle into a freed page");
        EdgeHandles h(table_row({{2, "Alpha"}, {9, "x"}, {12, "on"}}));
        h.point_into_freed_page(9);
        PbArrayDescriptor d = descriptor(h.data(), {{1, 1}, {0, 12}});
        EXPECT_EQ(call_without_windows([&] { return SETTABFLOW(&d); }), 1);
        StringArray shown({{1, 1}, {0, 12}});
        shown.set({1, 2}, "Alpha");
        int32_t mode = 0;
        EXPECT_EQ(GETTABFLOW(shown.desc(), &mode), 1);
        EXPECT_EQ(shown.get({1, 12}), "ON");
        EXPECT_EQ(shown.get({1, 9}), "");
    }
    {
        SCOPED_TRACE("count and upper bound of 100,000 on a 1x13 table");
        EdgeHandles h(table_row({{2, "Beta"}, {12, "on"}}));
        PbArrayDescriptor d = claiming_100000(h.data(), 2);
        EXPECT_EQ(call_without_windows([&] { return SETTABFLOW(&d); }), 2);
        StringArray shown({{1, 1}, {0, 12}});
        shown.set({1, 2}, "Beta");
        int32_t mode = 0;
        EXPECT_EQ(GETTABFLOW(shown.desc(), &mode), 2);
        EXPECT_EQ(shown.get({1, 12}), "ON");
    }
}

// The person closes the list with Esc; the number of rows it showed.
template <class Call>
int32_t close_list_with_esc(const std::string& caption, int& rows_shown, Call call) {
    rows_shown = -1;
    return qvh::with_person(
        [&] {
            HWND w = qvh::must_find(caption, qvh::Match::Prefix);
            if (!w) return;
            HWND lv = qvh::child_by_class(w, "SysListView32");
            ASSERT_TRUE(lv);
            rows_shown = qvh::lv_count(lv);
            press_key(lv, VK_ESCAPE);
            EXPECT_TRUE(qvh::wait_gone(w));
        },
        call);
}

TEST(LyingArrays, DebugVirtListCtrl) {
    StringArray heads({{0, 1}}), helps({{0, 1}});
    heads.set({0}, "A");
    heads.set({1}, "B");
    auto show = [&](const std::string& caption, PbArrayDescriptor* data, PbArrayDescriptor* h, PbArrayDescriptor* p) {
        DynStr cap(caption), sort(":"), change(",m");
        int rows = -1;
        const int32_t r = close_list_with_esc(caption, rows, [&] {
            return DEBUGVIRTLISTCTRL(cap.ref(), data, h, p, sort.ref(), change.ref());
        });
        EXPECT_NE(r, 0) << caption;
        return rows;
    };
    {
        SCOPED_TRACE("descriptors in freed memory");
        StringArray data({{1, 3}, {0, 1}});
        FreedDescriptor freed(*data.desc());
        EXPECT_EQ(show("Freed data", freed.address, heads.desc(), helps.desc()), 0);
        FreedDescriptor freed_heads(*heads.desc()), freed_helps(*helps.desc());
        EXPECT_EQ(show("Freed heads", data.desc(), freed_heads.address, freed_helps.address), 3);
    }
    {
        SCOPED_TRACE("data pointer into a freed page");
        PageEdge page;
        PbArrayDescriptor d = descriptor(page.free_second(), {{1, 3}, {0, 1}});
        EXPECT_EQ(show("Data freed", &d, heads.desc(), helps.desc()), 3);
    }
    {
        SCOPED_TRACE("element handle into a freed page");
        EdgeHandles h({"a1", "a2", "a3", "b1", "b2", "b3"});
        h.point_into_freed_page(4);
        PbArrayDescriptor d = descriptor(h.data(), {{1, 3}, {0, 1}});
        EXPECT_EQ(show("Handle freed", &d, heads.desc(), helps.desc()), 3);
        EXPECT_EQ(h.text(0), "a1");
        EXPECT_EQ(h.text(3), "b1");
        EXPECT_EQ(h.text(4), "<freed>");
        EXPECT_EQ(h.text(5), "b3");
    }
    {
        SCOPED_TRACE("count and upper bound of 100,000 on a 1x13 table");
        EdgeHandles h(numbered_lines(13));
        PbArrayDescriptor d = claiming_100000(h.data(), 2);
        EXPECT_EQ(show("Lying rows", &d, heads.desc(), helps.desc()), int(kLie));
        for (size_t i = 0; i < 13; ++i) EXPECT_NE(h.handle(i), nullptr) << i;
    }
}

// DEBUGAS reads through the same guard: the same lies show as an array without data, empty
// strings and the elements that exist.
TEST(LyingArrays, DebugAs) {
    auto dump = [](PbArrayDescriptor* desc) {
        DynStr opt("-W");
        return call_without_windows(
            [&] { return DEBUGAS(opt.ref(), DynStr("Lies").release(), desc, Variant::empty().release()); });
    };
    StringArray lines = StringArray::from_lines({"one", "two", "three"});
    FreedDescriptor freed(*lines.desc());
    EXPECT_GT(dump(freed.address), 0);
    PageEdge page;
    PbArrayDescriptor data_freed = descriptor(page.free_second(), {{1, 3}});
    EXPECT_GT(dump(&data_freed), 0);
    EdgeHandles h({"one", "two", "three"});
    h.point_into_freed_page(1);
    PbArrayDescriptor handle_freed = descriptor(h.data(), {{1, 3}});
    EXPECT_GT(dump(&handle_freed), 0);
    EXPECT_NE(qvh::window_message_text().find("[1]:one   [2]:   [3]:three"), std::string::npos);
    EdgeHandles thirteen(numbered_lines(13));
    PbArrayDescriptor lying = claiming_100000(thirteen.data(), 1);
    EXPECT_GT(dump(&lying), 0);
}

}  // namespace
