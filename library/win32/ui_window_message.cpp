// The Window Message: the scrolling trace window, its text control and how it is kept up to date.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "win32/dlg_template.h"
#include "win32/ui_dialog.h"

namespace qv::win32 {

namespace {

// An overlapped window of its own (so with a caption), with close and minimize boxes.
constexpr DWORD kWinMsgStyle = WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT | DS_NOFAILCREATE | DS_3DLOOK;
constexpr WORD kWinMsgEdit = 1524;
// Read-only, several lines, both scroll bars.
constexpr DWORD kWinMsgEditStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_READONLY | ES_MULTILINE;
constexpr DWORD kWinMsgEditExStyle = WS_EX_CLIENTEDGE;
// The text's font: 17 pixels high, bold, a fixed-pitch TrueType face without serifs.
constexpr int kWinMsgFontHeight = 17;
constexpr BYTE kWinMsgFontPitchAndFamily = FIXED_PITCH | FF_SWISS;
// Before the caret is scrolled into view, the text scrolls by the line limit less this many
// lines.
constexpr int32_t kWinMsgLinesInView = 20;
// A COLORREF holds red, green and blue in its low three bytes.
constexpr uint32_t kRgbMask = RGB(0xFF, 0xFF, 0xFF);

// The delta of an update counts bytes; the edit control counts characters. They agree only
// when the ANSI code page has one byte per character.
bool single_byte_code_page() {
    CPINFO info{};
    return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
}

// The length of an edit control's text in ANSI characters. In a single-byte code page that is
// its length in UTF-16 units, which the control keeps at hand; asked for the ANSI length it
// converts its whole text to count it (Wine's does), which a full Window Message pays twice a
// call.
size_t edit_text_length(HWND h) {
    if (!single_byte_code_page()) return text_length(h);
    int n = GetWindowTextLengthW(h);
    return n > 0 ? size_t(n) : 0;
}
// The text control's queries of its text and lines.
bool reads_text(UINT msg) {
    switch (msg) {
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
        case EM_GETLINECOUNT:
        case EM_GETLINE:
        case EM_LINELENGTH:
        case EM_LINEINDEX:
        case EM_LINEFROMCHAR:
        case EM_GETSEL:
        case EM_GETFIRSTVISIBLELINE:
        case EM_POSFROMCHAR:
        case EM_CHARFROMPOS:
        case EM_GETHANDLE:
        case EM_GETTHUMB:
            return true;
    }
    return false;
}

// Suspends a visible control's drawing for one update and has it repainted once afterwards:
// by the message loop, or at once when the caller may not run its loop for a long time.
// Some edit controls (Wine's) take no notice of WM_SETREDRAW; they would draw and scroll on the
// screen at every step, which costs more the more lines they hold. For those the default
// handling clears the visible state itself, which every drawing and scrolling then skips.
class RedrawSuspended {
public:
    RedrawSuspended(HWND control, bool paint_now) : control_(control), paint_now_(paint_now) {
        if (!IsWindowVisible(control_)) return;
        suspended_ = true;
        SendMessageA(control_, WM_SETREDRAW, FALSE, 0);
        if (IsWindowVisible(control_)) {
            DefWindowProcA(control_, WM_SETREDRAW, FALSE, 0);
            by_default_ = true;
        }
    }
    ~RedrawSuspended() {
        if (!suspended_) return;
        if (by_default_) DefWindowProcA(control_, WM_SETREDRAW, TRUE, 0);
        SendMessageA(control_, WM_SETREDRAW, TRUE, 0);
        // The scroll bars too: they were not drawn while the control was quiet.
        RedrawWindow(control_, nullptr, nullptr,
                     RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | (paint_now_ ? RDW_UPDATENOW : 0));
    }
    RedrawSuspended(const RedrawSuspended&) = delete;
    RedrawSuspended& operator=(const RedrawSuspended&) = delete;

private:
    HWND control_;
    bool paint_now_;
    bool suspended_ = false;
    bool by_default_ = false;
};


UniqueFont window_message_font() {
    return UniqueFont(CreateFontA(kWinMsgFontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, kWinMsgFontPitchAndFamily, nullptr));
}

}  // namespace

// The window's context is the Win32Ui itself: the window lives as long as the process.
struct Win32Ui::WindowMessageHandler : NoUnboundMessages {
    using Context = Win32Ui;
    static INT_PTR init(Win32Ui&, HWND) {
        return FALSE;  // a trace window must not take the focus from the client
    }
    static INT_PTR message(Win32Ui& ui, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        switch (msg) {
            case WM_CTLCOLORSTATIC:  // read-only edits ask this one
            case WM_CTLCOLOREDIT:
                if (reinterpret_cast<HWND>(lp) == ui.winmsg_edit_ && ui.winmsg_brush_)
                    return ui.window_message_colour(reinterpret_cast<HDC>(wp));
                return FALSE;
            case WM_COMMAND:
                return TRUE;  // Enter and Esc must not end the trace window
            case kWinMsgRefresh:
                // The loop of the window's thread runs again: every line traced so far is shown.
                return locked_callback_barrier<INT_PTR>(TRUE, [&]() -> INT_PTR {
                    ui.refresh_posted_ = false;  // under the lock, as the callers that post it
                    ui.events_.on_window_message_due();
                    return TRUE;
                });
            case WM_CLOSE:
                DestroyWindow(hwnd);
                return TRUE;
            case WM_DESTROY:
                ui.winmsg_open_ = false;
                ui.winmsg_edit_ = nullptr;
                return FALSE;
        }
        return FALSE;
    }
};

// The text control: whoever reads its text or lines gets the whole, current text.
LRESULT CALLBACK Win32Ui::window_message_edit_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return callback_barrier<LRESULT>(0, [&] {
        auto* ui = reinterpret_cast<Win32Ui*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!ui || !ui->winmsg_edit_proc_) return DefWindowProcW(hwnd, msg, wp, lp);
        if (reads_text(msg) && !ui->winmsg_updating_) ui->events_.on_window_message_due();
        return CallWindowProcW(ui->winmsg_edit_proc_, hwnd, msg, wp, lp);
    });
}

bool Win32Ui::window_message_now(bool urgent) {
    // Once the user closed it there is nothing to draw: an update only answers the handle.
    if (!winmsg_open_ || !winmsg_edit_) return true;
    const DWORD now = GetTickCount();
    if (!winmsg_waiting_) {
        winmsg_waiting_ = true;
        winmsg_waiting_since_ = now;
    }
    if (GetCurrentThreadId() == winmsg_thread_ && !winmsg_updating_) {
        if (urgent) return true;
        if (now - winmsg_waiting_since_ >= std::max(kWinMsgInterval, 2 * winmsg_update_ms_)) {
            // A client busy tracing: drawn by the update, as its loop may not run for long.
            winmsg_paint_now_ = true;
            return true;
        }
    }
    post_window_message_refresh();
    return false;
}

void Win32Ui::post_window_message_refresh() {
    // Posted, never sent: the caller may hold the library lock that the window's thread needs.
    if (!refresh_posted_) refresh_posted_ = PostMessageA(winmsg_, kWinMsgRefresh, 0, 0) != FALSE;
}

void Win32Ui::show_window_message_first() {
    if (!winmsg_open_ || winmsg_updating_) return;
    if (GetCurrentThreadId() != winmsg_thread_) return post_window_message_refresh();
    events_.on_window_message_due();
}

INT_PTR Win32Ui::window_message_colour(HDC dc) {
    SetTextColor(dc, winmsg_fore_);
    SetBkColor(dc, winmsg_back_);
    return reinterpret_cast<INT_PTR>(winmsg_brush_.get());
}

void Win32Ui::set_window_message_colours(uint32_t fore, uint32_t back) {
    COLORREF f = fore & kRgbMask, b = back & kRgbMask;
    bool changed = f != winmsg_fore_;
    if (!winmsg_brush_ || b != winmsg_back_) {
        if (UniqueBrush brush{CreateSolidBrush(b)}) {
            // The old brush is no longer handed out, so no control holds it.
            winmsg_brush_ = std::move(brush);
            winmsg_back_ = b;
            changed = true;
        }
    }
    winmsg_fore_ = f;
    if (changed && winmsg_edit_) InvalidateRect(winmsg_edit_, nullptr, TRUE);
}

void Win32Ui::set_window_message_text(const qv::WindowMessageUpdate& update) {
    HWND edit = winmsg_edit_;
    if (!edit) return;
    // The text is the library's own: a NUL follows it.
    const std::string_view text = update.text;
    struct Updating {
        Win32Ui& ui;
        const DWORD start = GetTickCount();
        explicit Updating(Win32Ui& u) : ui(u) { ui.winmsg_updating_ = true; }
        ~Updating() {
            ui.winmsg_updating_ = false;
            ui.winmsg_waiting_ = false;
            ui.winmsg_update_ms_ = GetTickCount() - start;
        }
    } updating(*this);
    const size_t shown = edit_text_length(edit);
    bool delta = !update.whole && winmsg_synced_ && shown == winmsg_length_ && update.dropped <= shown &&
                 update.appended <= text.size() && shown - update.dropped + update.appended == text.size() &&
                 std::memchr(text.data() + (text.size() - update.appended), 0, update.appended) == nullptr &&
                 single_byte_code_page();
    // One update draws once: the control repaints after the head, the tail and the scroll are
    // all done, not after each of them.
    RedrawSuspended quiet(edit, std::exchange(winmsg_paint_now_, false));
    if (delta) {
        // Some edit controls scroll to the caret at every selection and measure its line: the
        // head is selected with the caret at the start of the text, and the view goes back to
        // the end before the caret does.
        if (update.dropped > 0) {
            SendMessageA(edit, EM_SETSEL, WPARAM(update.dropped), 0);
            SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
        }
        if (update.appended > 0) {
            size_t end = shown - update.dropped;
            if (update.dropped > 0) SendMessageA(edit, EM_LINESCROLL, 0, SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
            SendMessageA(edit, EM_SETSEL, WPARAM(end), LPARAM(end));
            SendMessageA(edit, EM_REPLACESEL, FALSE,
                         reinterpret_cast<LPARAM>(text.data() + (text.size() - update.appended)));
        }
    } else {
        SetWindowTextA(edit, text.data());
    }
    // A NUL in the text (the control stops there) or a failed change leaves the two apart;
    // the next update then sends the whole text again.
    winmsg_length_ = edit_text_length(edit);
    winmsg_synced_ = winmsg_length_ == text.size();

    // The end of the text in view, with the caret after it (where an appended tail leaves it).
    if (update.line_limit - kWinMsgLinesInView > 0)
        SendMessageA(edit, EM_LINESCROLL, 0, update.line_limit - kWinMsgLinesInView);
    if (!(delta && update.appended > 0 && winmsg_synced_))
        SendMessageA(edit, EM_SETSEL, WPARAM(winmsg_length_), LPARAM(winmsg_length_));
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}

int32_t Win32Ui::show_window_message(const qv::WindowMessageUpdate& update) {
    if (!winmsg_created_) {
        winmsg_created_ = true;
        remember_look(update.look);
        const auto& look = update.look;
        DialogTemplate t(kWinMsgStyle, 0, look.left, look.top, look.width, look.height,
                         "Debug Power Basic:  Window Message", font_name_, font_size_);
        t.add(DialogTemplate::Kind::Edit, kWinMsgEdit, "", kWinMsgEditStyle, kWinMsgEditExStyle, 0, 0,
              std::max(look.width - 5, 0), std::max(look.height - 30, 0));
        HWND h =
            CreateDialogIndirectParamA(module_, t.get(), nullptr, dialog_proc<WindowMessageHandler>,
                                       reinterpret_cast<LPARAM>(this));
        if (!h) return 0;
        winmsg_ = h;
        winmsg_open_ = true;
        winmsg_edit_ = GetDlgItem(h, kWinMsgEdit);
        winmsg_thread_ = GetCurrentThreadId();
        if (winmsg_edit_) {
            SetWindowLongPtrW(winmsg_edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            // A Unicode procedure: the control's own length queries in UTF-16 pass unconverted.
            winmsg_edit_proc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                winmsg_edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&window_message_edit_proc)));
            SendMessageA(winmsg_edit_, EM_SETLIMITTEXT, 0, 0);
            winmsg_font_ = window_message_font();
            if (winmsg_font_) SendMessageA(winmsg_edit_, WM_SETFONT, reinterpret_cast<WPARAM>(winmsg_font_.get()), TRUE);
        }
        set_window_message_colours(update.fore, update.back);
        set_window_message_text(update);
        ShowWindow(h, SW_SHOW);
        return handle_value(h);
    }
    // Once closed by the user, the window stays closed: updates show nothing.
    if (!winmsg_open_ || !IsWindow(winmsg_)) return handle_value(winmsg_);
    if (GetCurrentThreadId() != winmsg_thread_) {
        // Only the window's thread draws (window_message_now says so to the core); should an
        // update come here all the same, the control is left and sent the whole text next.
        winmsg_synced_ = false;
        post_window_message_refresh();
        return handle_value(winmsg_);
    }
    set_window_message_colours(update.fore, update.back);
    set_window_message_text(update);
    return handle_value(winmsg_);
}


}  // namespace qv::win32
