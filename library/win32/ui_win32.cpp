// What the library's windows share: the look, which windows are open, the modal loop, focus,
// the system message box and the common controls.
#include "win32/ui_win32.h"

#include <algorithm>

#include "win32/fpu_precision.h"
#include "win32/library_lock.h"
#include "win32/system_helpers.h"
#include "win32/ui_dialog.h"

namespace qv::win32 {

std::string control_text(HWND h) {
    std::string s(text_length(h) + 1, '\0');
    int n = GetWindowTextA(h, s.data(), int(s.size()));
    s.resize(n > 0 ? std::min(size_t(n), s.size()) : 0);
    return s;
}

Win32Ui::Win32Ui(HINSTANCE module, qv::UiEvents& events) : module_(module), events_(events) {}

Win32Ui::~Win32Ui() {
    // Only while no control uses them any more; otherwise they stay with the window.
    if (winmsg_open_ && IsWindow(winmsg_)) {
        winmsg_font_.release();
        winmsg_brush_.release();
    }
}

void Win32Ui::remember_look(const qv::WindowLook& look) {
    if (!look.font_name.empty()) font_name_ = look.font_name;
    if (look.font_size > 0) font_size_ = look.font_size;
}

bool Win32Ui::library_dialog_message(MSG& msg) {
    for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
        if ((*it)->alive && IsDialogMessageA((*it)->hwnd, &msg)) return true;
    if (flow_access_ && IsDialogMessageA(flow_access_, &msg)) return true;
    if (winmsg_open_ && IsDialogMessageA(winmsg_, &msg)) return true;
    return false;
}

bool Win32Ui::library_window(HWND hwnd) const {
    if (!hwnd) return false;
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    if (root == flow_access_ || (winmsg_open_ && root == winmsg_)) return true;
    return std::any_of(modal_.begin(), modal_.end(), [&](const ModalWindow* w) { return w->hwnd == root; });
}

void Win32Ui::run_modal(ModalWindow& window) {
    modal_.push_back(&window);
    MSG msg;
    while (window.alive) {
        BOOL got;
        {
            // Other threads may trace while this one waits for a person; messages they send to
            // the client's windows are served inside the wait, with the client's precision.
            LockReleased waiting;
            CallerPrecision client_code;
            got = GetMessageA(&msg, nullptr, 0, 0);
        }
        if (got == 0 || got == -1) {
            // The thread is quitting (or its queue is unusable): close this window as its
            // own close would, and hand the quit on to the loop outside.
            if (window.alive) SendMessageA(window.hwnd, WM_CLOSE, 0, 0);
            if (window.alive) DestroyWindow(window.hwnd);
            if (got == 0) PostQuitMessage(int(msg.wParam));
            break;
        }
        // The client's windows and timers run with its own precision, as in its own loop.
        CallerPrecision client_code(!library_window(msg.hwnd));
        if (!library_dialog_message(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    modal_.erase(std::remove(modal_.begin(), modal_.end(), &window), modal_.end());
}

void Win32Ui::message_box(const std::string& text, const std::string& title) {
    show_window_message_first();
    LockReleased waiting;
    CallerPrecision client_code;  // the box's own loop serves the client's windows and timers
    MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK);
}

void Win32Ui::focus_first_window() {
    if (list_ && IsWindow(list_)) {
        SetFocus(list_);
    } else if (attention_ && IsWindow(attention_)) {
        SetFocus(attention_);
    } else if (insert_ && IsWindow(insert_)) {
        SetFocus(insert_);
    } else if (winmsg_open_ && IsWindow(winmsg_)) {
        SetFocus(winmsg_);
    }
}

long double Win32Ui::init_common_controls(int32_t flags) { return init_comctl32(flags); }

}  // namespace qv::win32
