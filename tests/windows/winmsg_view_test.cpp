// The Window Message as a person sees it while a client traces into it: after every update,
// into an almost empty window and into a full one, the text is exactly the library's, the
// end of the text is in view (scrolled to the bottom, caret after the last character, scroll
// bar in step) and, once painted, the last line is on the screen in the text colour; after a
// burst of calls without a turn of the message loop, the same once the loop runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "quorvale_client.h"
#include "winmsg_model.h"

namespace {

using qvkit::DynStr;
using qvkit::StringArray;

using qvw::ModelText;
using qvw::pump;

struct View {
    HWND window = nullptr, edit = nullptr;
    int line_height = 0;
};

View window_message() {
    View v;
    std::vector<HWND> w = qvh::top_windows(qvh::kWindowMessageCaption);
    if (w.empty()) return v;
    v.window = w.front();
    v.edit = GetDlgItem(v.window, qvh::kWindowMessageEdit);
    HDC dc = GetDC(v.edit);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(v.edit, WM_GETFONT, 0, 0)));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(v.edit, dc);
    v.line_height = tm.tmHeight;
    return v;
}

// Red pixels (the default text colour) in the band of one text line of the control's client
// area, as the screen shows it.
int text_pixels(HWND edit, int top, int height) {
    RECT rc;
    GetClientRect(edit, &rc);
    HDC dc = GetDC(edit);
    int n = 0;
    for (int y = std::max(0, top); y < std::min<int>(rc.bottom, top + height); ++y)
        for (int x = 0; x < rc.right; x += 2)
            if (GetPixel(dc, x, y) == RGB(255, 0, 0)) ++n;
    ReleaseDC(edit, dc);
    return n;
}

// The checks after one update: the exact text, the end in view, and once painted the last
// text line on the screen.
void expect_end_in_view(const View& v, const ModelText& model, const std::string& when) {
    SCOPED_TRACE(when);
    pump();
    RedrawWindow(v.window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_TRUE(IsWindowVisible(v.edit)) << "the text control must be visible again after an update";
    EXPECT_EQ(qvh::get_text(v.edit), model.text);

    const LRESULT len = SendMessageA(v.edit, WM_GETTEXTLENGTH, 0, 0);
    DWORD start = 0, end = 0;
    SendMessageA(v.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(LRESULT(start), len);
    EXPECT_EQ(LRESULT(end), len);

    // The view cannot go further down, and the scroll bar says the same.
    const LRESULT lines = SendMessageA(v.edit, EM_GETLINECOUNT, 0, 0);
    const LRESULT first = SendMessageA(v.edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    RECT rc;
    GetClientRect(v.edit, &rc);
    const int rows = v.line_height > 0 ? int(rc.bottom / v.line_height) : 1;
    EXPECT_EQ(first, std::max<LRESULT>(0, lines - rows)) << lines << " lines, " << rows << " rows";
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(v.edit, SB_VERT, &si));
    EXPECT_EQ(si.nPos, int(first));
    EXPECT_EQ(si.nMax, int(lines - 1));

    // The last line holding text (the text ends with a line end and a blank line) is on the
    // screen, drawn.
    const LRESULT last_text_line = lines - 3;
    const LRESULT index = SendMessageA(v.edit, EM_LINEINDEX, WPARAM(last_text_line), 0);
    const LRESULT pos = SendMessageA(v.edit, EM_POSFROMCHAR, WPARAM(index), 0);
    const int y = short(HIWORD(pos));
    EXPECT_GE(y, 0);
    EXPECT_LE(y + v.line_height, rc.bottom);
    EXPECT_GT(text_pixels(v.edit, y, v.line_height), 0) << "the last text line is not drawn at y " << y;
    // Below it, the batch's blank line and the empty line after the text show nothing.
    EXPECT_EQ(text_pixels(v.edit, y + v.line_height, 2 * v.line_height), 0) << "text drawn below the last line";
}

std::vector<std::string> debugl(const std::string& message, ModelText& model) {
    DynStr options("-W"), label("View"), text(message);
    const int32_t master = GETMASTERCOUNTER() + 1;
    const int32_t count = DEBUGL(options.ref(), label.ref(), text.ref());
    std::vector<std::string> lines = qvw::debugl_lines("View", message, count, master);
    model.add_batch(lines);
    return lines;
}

TEST(WindowMessageView, EndOfTheTextInViewAfterEveryUpdate) {
    FLOWACCESSN();  // no Flow Access window at the first debug call
    DEBUGDN();      // no Flow Table window from the master watchdog
    ModelText model;

    // Into the almost empty window: the view follows the end as soon as the text is taller
    // than the window.
    debugl("first", model);
    View v = window_message();
    ASSERT_TRUE(v.edit);
    ASSERT_GT(v.line_height, 0);
    for (int i = 0; i < 30; ++i) {
        debugl("almost empty " + std::to_string(i), model);
        expect_end_in_view(v, model, "almost empty, call " + std::to_string(i));
    }

    // Full: 990 lines of 120 characters reach both limits, and every call drops the head.
    std::vector<std::string> fill;
    for (int i = 0; i < 990; ++i) {
        std::string line = "fill line " + std::to_string(i + 1) + " ";
        line.resize(120, '.');
        fill.push_back(line + "\r\n");
    }
    StringArray array = StringArray::from_lines(fill);
    int32_t n = int32_t(fill.size());
    PUTWINMSG(array.desc(), &n);
    model.add_batch(fill);
    expect_end_in_view(v, model, "filled");
    for (int i = 0; i < 40; ++i) {
        // One line, then a long message wrapped over three.
        debugl(i % 2 ? std::string(200, char('a' + i % 26)) : "full " + std::to_string(i), model);
        expect_end_in_view(v, model, "full, call " + std::to_string(i));
        if (i == 20) {
            // The person scrolls up to read: the next line brings the end back into view.
            SendMessageA(v.edit, WM_VSCROLL, SB_TOP, 0);
            pump();
            ASSERT_EQ(SendMessageA(v.edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        }
    }

    // Bursts with no turn of the message loop between the calls (of 50 lines, then of more
    // than the window holds): once the loop runs, the view is that of every call shown.
    for (int calls : {50, 300, 700}) {
        if (calls == 300) {
            SendMessageA(v.edit, WM_VSCROLL, SB_TOP, 0);  // the person reads the head meanwhile
            pump();
        }
        for (int i = 0; i < calls; ++i)
            debugl(i % 3 ? "burst " + std::to_string(i) : std::string(150, char('A' + i % 26)), model);
        expect_end_in_view(v, model, "after a burst of " + std::to_string(calls) + " calls");
    }
}

}  // namespace
