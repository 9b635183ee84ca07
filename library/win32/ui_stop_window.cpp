// The stop windows: the Attention window and the Insert window (the same window with an edit box).
#include "win32/dlg_template.h"
#include "win32/ui_dialog.h"

namespace qv::win32 {

namespace {

// A fixed-size window above the others with a caption and a close box; the controls keep the
// dialog manager's Tab order, and no idle messages go to the owner.
constexpr DWORD kStopStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                             DS_ABSALIGN | DS_3DLOOK | DS_SETFONT | DS_MODALFRAME | DS_NOIDLEMSG;
constexpr DWORD kStopExStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;
constexpr WORD kContinue = 1534;
constexpr WORD kStopText = 1544;
constexpr WORD kFlowTable = 1554;
constexpr WORD kInsertEdit = 1584;
constexpr DWORD kInsertEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;

// Where the two windows put their controls (dialog units).
struct Box {
    int32_t x, y, cx, cy;
};
struct StopLayout {
    int32_t cx, cy;  // the window
    Box continue_button, flow_table;
};
constexpr StopLayout kAttentionLayout{215, 68, {45, 50, 30, 15}, {125, 54, 45, 10}};
constexpr StopLayout kInsertLayout{250, 70, {75, 55, 30, 10}, {195, 55, 45, 10}};
constexpr Box kStopTextBox{1, 1, 215, 75};
constexpr Box kInsertEditBox{1, 40, 247, 10};

// The static text and "Continue" on the scroll-bar colour, the other controls as the system
// draws them.
INT_PTR stop_window_colour(WPARAM wp, LPARAM lp) {
    int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
    if (id != kStopText && id != kContinue) return FALSE;
    SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_SCROLLBAR));
    return reinterpret_cast<INT_PTR>(GetStockObject(HOLLOW_BRUSH));
}

}  // namespace

struct Win32Ui::StopWindowHandler : NoUnboundMessages {
    using Context = StopWindow;

    static INT_PTR init(StopWindow& w, HWND hwnd) {
        // Both buttons are default push buttons, and the dialog manager would make the last one
        // the default: Enter would open the flow table while "Continue" has the focus.
        SendMessageA(hwnd, DM_SETDEFID, kContinue, 0);
        if (!w.value) return TRUE;
        if (HWND edit = GetDlgItem(hwnd, kInsertEdit)) {
            SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
            SetWindowTextA(edit, w.value->c_str());
            // The control cannot hold every text (it stops at a NUL): what it shows is what
            // counts as unedited.
            w.shown = control_text(edit);
            SetFocus(edit);
            SendMessageA(edit, EM_SETSEL, 0, -1);
            return FALSE;  // focus set here
        }
        return TRUE;
    }

    static INT_PTR message(StopWindow& w, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        switch (msg) {
            case WM_CTLCOLORSTATIC:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORLISTBOX:
                return stop_window_colour(wp, lp);
            case WM_COMMAND:
                if (clicked(wp, kContinue) || (w.value && LOWORD(wp) == IDOK)) {
                    if (w.value) {
                        // Unedited, the value keeps every byte, also those the control cannot show.
                        std::string text = control_text(GetDlgItem(hwnd, kInsertEdit));
                        if (text != w.shown) *w.value = std::move(text);
                    }
                    DestroyWindow(hwnd);
                    *w.handle = 0;
                } else if (clicked(wp, kFlowTable)) {
                    if (w.value)
                        w.ui->events_.on_insert_flow_table();
                    else
                        w.ui->events_.on_attention_flow_table();
                } else if (LOWORD(wp) == IDCANCEL) {
                    DestroyWindow(hwnd);  // Esc: as the caption's close, an Insert value stays
                }
                return TRUE;
            case WM_CLOSE:
                // Without taking the edit box's text; the Attention handle stays set: the
                // caller learns it was not "Continue".
                DestroyWindow(hwnd);
                return TRUE;
            case WM_DESTROY:
                if (w.value) *w.handle = 0;
                return FALSE;
        }
        return FALSE;
    }
};

int32_t Win32Ui::stop_window(const std::string& text, const std::string& title, const qv::WindowLook& look,
                             std::string* value, int32_t& handle, HWND& innermost) {
    show_window_message_first();
    remember_look(look);
    const StopLayout& at = value ? kInsertLayout : kAttentionLayout;
    DialogTemplate t(kStopStyle, kStopExStyle, look.left, look.top, at.cx, at.cy, title, font_name_, font_size_);
    const Box& c = at.continue_button;
    t.add(DialogTemplate::Kind::Button, kContinue, "Continue", kButtonStyle, kButtonExStyle, c.x, c.y, c.cx, c.cy);
    const Box& s = kStopTextBox;
    t.add(DialogTemplate::Kind::Static, kStopText, text, kStopTextStyle, kButtonExStyle, s.x, s.y, s.cx, s.cy);
    if (value) {
        // The text goes in once the control exists: a template cannot carry every text.
        const Box& e = kInsertEditBox;
        t.add(DialogTemplate::Kind::Edit, kInsertEdit, "", kInsertEditStyle, 0, e.x, e.y, e.cx, e.cy);
    }
    const Box& f = at.flow_table;
    t.add(DialogTemplate::Kind::Button, kFlowTable, "Flow Table", kButtonStyle, kButtonExStyle, f.x, f.y, f.cx, f.cy);

    StopWindow w;
    w.ui = this;
    w.value = value;
    w.handle = &handle;
    HWND h = CreateDialogIndirectParamA(module_, t.get(), nullptr, dialog_proc<StopWindowHandler>,
                                        reinterpret_cast<LPARAM>(&w));
    if (!h) return 0;  // `handle` untouched: the core reports the failure
    // An Insert window gone already (closed while it was made) has no handle left.
    handle = (!value || w.alive) ? handle_value(h) : 0;
    HWND outer = innermost;
    innermost = h;
    run_modal(w);
    innermost = (outer && IsWindow(outer)) ? outer : nullptr;
    // The Attention window answers its handle as "Continue" left it, the Insert window the one it had.
    return value ? handle_value(h) : handle;
}

int32_t Win32Ui::attention(const std::string& text, const std::string& title, const qv::WindowLook& look,
                           int32_t& handle) {
    return stop_window(text, title, look, nullptr, handle, attention_);
}

int32_t Win32Ui::insert(const std::string& text, const std::string& title, const qv::WindowLook& look,
                        std::string& value, int32_t& handle) {
    return stop_window(text, title, look, &value, handle, insert_);
}

}  // namespace qv::win32
