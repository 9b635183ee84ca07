// What the library's window files share: the dialog-procedure template with its per-window
// bookkeeping, the windows' contexts, and small helpers for controls.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "win32/callback_barrier.h"
#include "win32/ui_win32.h"

namespace qv {
class VirtualList;
}

namespace qv::win32 {

// The buttons of the Attention, Insert and Flow Access windows: each a default push button
// starting a group, reached by Tab; the static text of the stop windows shows "&" as it is.
inline constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON;
inline constexpr DWORD kButtonExStyle = WS_EX_NOPARENTNOTIFY;
inline constexpr DWORD kStopTextStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX;

// A library window running its own loop on the caller's thread.
struct ModalWindow {
    Win32Ui* ui = nullptr;
    HWND hwnd = nullptr;
    bool alive = false;  // between WM_INITDIALOG and WM_DESTROY
};

// The Attention window, and with `value` the Insert window.
struct StopWindow : ModalWindow {
    int32_t* handle = nullptr;     // the core's Attention or Insert window handle
    std::string* value = nullptr;  // the text to edit; "Continue" leaves the edit in it
    std::string shown;             // what the edit box held at the start
};

struct InputBox : ModalWindow {
    HWND owner = nullptr;
    const std::string* default_text = nullptr;
    std::optional<std::string> answer;
};

inline constexpr size_t kCellMax = 127;

struct VirtualListWindow : ModalWindow {
    qv::VirtualList* model = nullptr;
    const std::vector<std::string>* headers = nullptr;
    HWND list = nullptr;
    bool closing = false;
    char cell[kCellMax + 1] = {};  // the list reads the text after the notification returns
};

// The one dialog procedure of the library's windows. Handler names the window's context
// (given to CreateDialogIndirectParam, kept in DWLP_USER from WM_INITDIALOG to WM_DESTROY)
// and its steps: init(context, hwnd) answers WM_INITDIALOG, message(context, ...) every
// later message, unbound(...) those that come before WM_INITDIALOG or after WM_DESTROY. A
// modal window's hwnd and alive flag are kept here. Nothing thrown reaches the dialog manager.
template <class Handler>
INT_PTR CALLBACK dialog_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    using Context = typename Handler::Context;
    return callback_barrier<INT_PTR>(FALSE, [&]() -> INT_PTR {
        if (msg == WM_INITDIALOG) {
            auto* context = reinterpret_cast<Context*>(lp);
            SetWindowLongPtrA(hwnd, DWLP_USER, lp);
            if constexpr (std::is_base_of_v<ModalWindow, Context>) {
                context->hwnd = hwnd;
                context->alive = true;
            }
            return Handler::init(*context, hwnd);
        }
        auto* context = reinterpret_cast<Context*>(GetWindowLongPtrA(hwnd, DWLP_USER));
        if (!context) return Handler::unbound(hwnd, msg, wp, lp);
        if (msg != WM_DESTROY) return Handler::message(*context, hwnd, msg, wp, lp);
        if constexpr (std::is_base_of_v<ModalWindow, Context>) context->alive = false;
        SetWindowLongPtrA(hwnd, DWLP_USER, 0);
        return Handler::message(*context, hwnd, msg, wp, lp);
    });
}

// What a handler without messages of its own before WM_INITDIALOG answers to them.
struct NoUnboundMessages {
    static INT_PTR unbound(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
};

inline int32_t handle_value(HWND h) { return int32_t(reinterpret_cast<intptr_t>(h)); }

inline INT_PTR dialog_result(HWND dialog, LONG_PTR result) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

inline bool clicked(WPARAM wp, WORD id) { return LOWORD(wp) == id && HIWORD(wp) == BN_CLICKED; }

inline size_t text_length(HWND h) {
    int n = GetWindowTextLengthA(h);
    return n > 0 ? size_t(n) : 0;
}

std::string control_text(HWND h);

}  // namespace qv::win32
