// Finds, reads and works the windows of a Windows program the way a person at the screen
// would: by caption, by button text, by control identifier. No test framework here, so that
// tools (the picture taker) share it with the tests (harness.h).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace qvh {

constexpr DWORD kWaitMs = 30000;   // finding a window or waiting for it to go (Wine starts slowly when busy)
constexpr DWORD kGraceMs = 10000;  // a call's return after the person is done
constexpr DWORD kSendMs = 5000;    // one message to a window of the main thread
constexpr int kWindowMessageEdit = 1524;
inline const char* const kWindowMessageCaption = "Debug Power Basic:  Window Message";

// ---- windows and their text -----------------------------------------------------------

// The caption as stored, without sending a message to the window's thread (which may be busy).
inline std::string window_text(HWND w) {
    wchar_t buf[1024];
    int n = InternalGetWindowText(w, buf, 1024);
    if (n <= 0) return {};
    char out[4096];
    int m = WideCharToMultiByte(CP_ACP, 0, buf, n, out, sizeof out, nullptr, nullptr);
    return std::string(out, size_t(m > 0 ? m : 0));
}

inline std::string class_name(HWND w) {
    char buf[256];
    int n = GetClassNameA(w, buf, sizeof buf);
    return std::string(buf, size_t(n > 0 ? n : 0));
}

enum class Match { Exact, Prefix };

inline bool caption_matches(const std::string& text, const std::string& caption, Match m) {
    return m == Match::Exact ? text == caption : text.compare(0, caption.size(), caption) == 0;
}

// Visible top-level windows of a process, in z-order.
inline std::vector<HWND> top_windows_of(DWORD process_id) {
    struct Found {
        DWORD pid;
        std::vector<HWND> windows;
        static BOOL CALLBACK each(HWND w, LPARAM p) {
            auto* f = reinterpret_cast<Found*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == f->pid && IsWindowVisible(w)) f->windows.push_back(w);
            return TRUE;
        }
    } found{process_id, {}};
    EnumWindows(&Found::each, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// Visible top-level windows of this process, in z-order.
inline std::vector<HWND> own_top_windows() { return top_windows_of(GetCurrentProcessId()); }

// Visible top-level windows of this process whose caption matches.
inline std::vector<HWND> top_windows(const std::string& caption, Match m = Match::Exact) {
    std::vector<HWND> out;
    for (HWND w : own_top_windows())
        if (caption_matches(window_text(w), caption, m)) out.push_back(w);
    return out;
}

// Visible top-level windows of another process whose caption matches.
inline std::vector<HWND> top_windows_of(DWORD process_id, const std::string& caption, Match m = Match::Exact) {
    std::vector<HWND> out;
    for (HWND w : top_windows_of(process_id))
        if (caption_matches(window_text(w), caption, m)) out.push_back(w);
    return out;
}

// Captions of this process's visible top-level windows, for failure messages.
inline std::string describe_windows() {
    std::string out;
    for (HWND w : own_top_windows()) out += "[" + window_text(w) + "] (" + class_name(w) + ") ";
    return out.empty() ? "(no windows)" : out;
}

// Polls for a window; 0 after the timeout.
inline HWND find_window(const std::string& caption, Match m = Match::Exact, DWORD timeout_ms = kWaitMs) {
    DWORD start = GetTickCount();
    for (;;) {
        std::vector<HWND> w = top_windows(caption, m);
        if (!w.empty()) return w.front();
        if (GetTickCount() - start >= timeout_ms) return nullptr;
        Sleep(25);
    }
}

// Polls for a window of another process; 0 after the timeout.
inline HWND find_window_of(DWORD process_id, const std::string& caption, DWORD timeout_ms = kWaitMs) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < timeout_ms; Sleep(40)) {
        const auto w = top_windows_of(process_id, caption);
        if (!w.empty()) return w.front();
    }
    return nullptr;
}

// Waits until the window is destroyed.
inline bool wait_gone(HWND w, DWORD timeout_ms = kWaitMs) {
    DWORD start = GetTickCount();
    while (IsWindow(w)) {
        if (GetTickCount() - start >= timeout_ms) return false;
        Sleep(25);
    }
    return true;
}

// ---- controls ------------------------------------------------------------------------

// All descendants of a window.
inline std::vector<HWND> children(HWND parent) {
    struct Enum {
        static BOOL CALLBACK each(HWND w, LPARAM p) {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        }
    };
    std::vector<HWND> out;
    EnumChildWindows(parent, &Enum::each, reinterpret_cast<LPARAM>(&out));
    return out;
}

// First descendant whose text is exactly text (and whose class is cls, when given).
inline HWND child_by_text(HWND parent, const std::string& text, const char* cls = nullptr) {
    for (HWND w : children(parent))
        if (window_text(w) == text && (!cls || lstrcmpiA(class_name(w).c_str(), cls) == 0)) return w;
    return nullptr;
}

// First descendant of the class (e.g. "SysListView32").
inline HWND child_by_class(HWND parent, const char* cls) {
    for (HWND w : children(parent))
        if (lstrcmpiA(class_name(w).c_str(), cls) == 0) return w;
    return nullptr;
}

// A message to a window of another thread of this process, bounded in time.
inline bool send(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result = nullptr, DWORD timeout_ms = kSendMs) {
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutA(w, msg, wp, lp, SMTO_NORMAL, timeout_ms, &r)) return false;
    if (result) *result = LRESULT(r);
    return true;
}

// Presses a button: the button handles the click itself and notifies its dialog.
inline bool click(HWND button) { return button && PostMessageA(button, BM_CLICK, 0, 0); }

// Types text into a control (replaces its contents).
inline bool set_text(HWND ctrl, const std::string& text) {
    return ctrl && send(ctrl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
inline bool set_text(HWND dlg, int id, const std::string& text) { return set_text(GetDlgItem(dlg, id), text); }

inline std::string get_text(HWND ctrl) {
    LRESULT n = 0;
    if (!ctrl || !send(ctrl, WM_GETTEXTLENGTH, 0, 0, &n)) return {};
    std::string s(size_t(n) + 1, '\0');
    LRESULT got = 0;
    if (!send(ctrl, WM_GETTEXT, WPARAM(s.size()), reinterpret_cast<LPARAM>(s.data()), &got)) return {};
    s.resize(size_t(got));
    return s;
}
inline std::string get_text(HWND dlg, int id) { return get_text(GetDlgItem(dlg, id)); }

// What the Window Message shows; empty when it is not open.
inline std::string window_message_text() {
    std::vector<HWND> w = top_windows(kWindowMessageCaption);
    return w.empty() ? std::string() : get_text(w.front(), kWindowMessageEdit);
}

// A key pressed while the control has the focus (the library's loop turns Enter and Esc into
// its dialog commands).
inline void press_key(HWND w, UINT vk) {
    PostMessageA(w, WM_KEYDOWN, vk, 1);
    PostMessageA(w, WM_KEYUP, vk, LPARAM(0xC0000001));
}
// The Esc key in a dialog.
inline bool press_escape(HWND dlg) { return PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); }
// The close box of the caption.
inline bool close_window(HWND w) { return PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0); }

// Last resort of a failed test: Esc and close to every visible window of the process.
inline void close_all_windows() {
    for (HWND w : own_top_windows()) {
        PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        PostMessageA(w, WM_CLOSE, 0, 0);
    }
}

// ---- list views (pointers in LVM_* messages are fine within one process) -------------

inline int lv_count(HWND lv) {
    LRESULT n = -1;
    send(lv, LVM_GETITEMCOUNT, 0, 0, &n);
    return int(n);
}

inline int lv_column_count(HWND lv) {
    LRESULT header = 0, n = -1;
    if (!send(lv, LVM_GETHEADER, 0, 0, &header) || !header) return -1;
    send(reinterpret_cast<HWND>(header), HDM_GETITEMCOUNT, 0, 0, &n);
    return int(n);
}

inline std::string lv_text(HWND lv, int row, int col) {
    char buf[1024] = {};
    LVITEMA item{};
    item.iSubItem = col;
    item.pszText = buf;
    item.cchTextMax = sizeof buf;
    LRESULT n = 0;
    if (!send(lv, LVM_GETITEMTEXTA, WPARAM(row), reinterpret_cast<LPARAM>(&item), &n)) return {};
    return std::string(buf);
}

inline std::vector<std::string> lv_row(HWND lv, int row) {
    std::vector<std::string> out;
    int cols = lv_column_count(lv);
    for (int c = 0; c < cols; ++c) out.push_back(lv_text(lv, row, c));
    return out;
}

inline std::string lv_column_text(HWND lv, int col) {
    char buf[512] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = buf;
    column.cchTextMax = sizeof buf;
    if (!send(lv, LVM_GETCOLUMNA, WPARAM(col), reinterpret_cast<LPARAM>(&column))) return {};
    return std::string(buf);
}

inline void post_click(HWND w, POINT p, bool twice) {
    LPARAM at = MAKELPARAM(p.x, p.y);
    PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(w, WM_LBUTTONUP, 0, at);
    if (twice) {
        PostMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageA(w, WM_LBUTTONUP, 0, at);
    }
}

// A date-time picker moved as a person does: a click on one of its fields, then the key that
// moves that field up by one.
inline void step_picker_up(HWND picker) {
    RECT r{};
    GetClientRect(picker, &r);
    post_click(picker, POINT{r.right / 3, r.bottom / 2}, false);
    press_key(picker, VK_UP);
}

// Clicks the header of a column, as the mouse would.
inline bool lv_click_header(HWND lv, int col) {
    LRESULT header = 0;
    if (!send(lv, LVM_GETHEADER, 0, 0, &header) || !header) return false;
    RECT r{};
    if (!send(reinterpret_cast<HWND>(header), HDM_GETITEMRECT, WPARAM(col), reinterpret_cast<LPARAM>(&r))) return false;
    post_click(reinterpret_cast<HWND>(header), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, false);
    return true;
}

// Double-clicks a cell (the cell is scrolled into view first).
inline bool lv_double_click(HWND lv, int row, int col) {
    send(lv, LVM_ENSUREVISIBLE, WPARAM(row), FALSE);
    RECT r{};
    r.top = col;
    r.left = LVIR_BOUNDS;
    if (!send(lv, LVM_GETSUBITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r))) return false;
    POINT p{r.left + 4, (r.top + r.bottom) / 2};
    if (col == 0) {
        // Sub-item 0's bounds cover the whole row; aim at its own column.
        RECT c{};
        c.left = LVIR_LABEL;
        if (send(lv, LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&c))) p.x = c.left + 4;
    }
    POINT screen = p;
    ClientToScreen(lv, &screen);
    SetCursorPos(screen.x, screen.y);
    post_click(lv, p, true);
    return true;
}

inline bool lv_select(HWND lv, int row) {
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    return send(lv, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
}

// ---- a person who lets a traced program run on ----------------------------------------

inline bool ends_with(const std::string& s, const std::string& e) {
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// The library's windows that wait for a person, by caption.
inline bool is_stop(const std::string& caption) {
    return ends_with(caption, "Attention wait") || ends_with(caption, "Attention error") ||
           caption.find("(Insert ") != std::string::npos;
}
inline bool is_list(const std::string& caption) {
    return caption.rfind("Make Key T", 0) == 0 || caption.rfind("Table Flow(", 0) == 0;
}

// One turn: answers the first of these windows that waits, as a person who only wants the
// program to go on would (Continue at a stop and in an Insert window without editing, Esc in a
// list window, OK in a message box). Returns the caption answered, empty when none waited.
inline std::string answer_waiting_window(const std::vector<HWND>& windows) {
    // A list or a message box opened from a stop is answered before the stop itself.
    for (HWND w : windows) {
        const std::string caption = window_text(w);
        if (is_list(caption) && press_escape(w)) return caption;
        if (class_name(w) == "#32770")
            if (HWND ok = child_by_text(w, "OK", "Button"); ok && click(ok)) return caption;
    }
    for (HWND w : windows) {
        const std::string caption = window_text(w);
        if (is_stop(caption) && click(child_by_text(w, "Continue", "Button"))) return caption;
    }
    return {};
}

// ---- a program of its own -------------------------------------------------------------

// A program started as a person starts it, in a working directory; ended, if still running,
// when this goes.
class Process {
public:
    explicit Process(const std::string& exe_path, const std::string& dir = {}) {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        std::string cmd = "\"" + exe_path + "\"";
        started_ = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  dir.empty() ? nullptr : dir.c_str(), &si, &pi_) != 0;
    }
    ~Process() {
        if (!started_) return;
        if (running()) TerminateProcess(pi_.hProcess, 9);
        CloseHandle(pi_.hProcess);
        CloseHandle(pi_.hThread);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return started_; }
    DWORD pid() const { return pi_.dwProcessId; }
    bool running() const { return started_ && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
    // The exit code, or -1 when the program did not end in time (it is ended then).
    long wait(DWORD timeout_ms) {
        if (!started_) return -1;
        if (WaitForSingleObject(pi_.hProcess, timeout_ms) != WAIT_OBJECT_0) {
            TerminateProcess(pi_.hProcess, 9);
            WaitForSingleObject(pi_.hProcess, 5000);
            return -1;
        }
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        return long(code);
    }
    // A person lets the program run to its end: `before` sees every window of a turn first (to
    // read it or work it) and returns true when it answered one itself; the other waiting
    // windows are answered as answer_waiting_window does. The exit code, or -1 when the
    // program did not end in time.
    long run_with_person(const std::function<bool(HWND, const std::string&)>& before, DWORD timeout_ms) {
        const DWORD start = GetTickCount();
        while (running() && GetTickCount() - start < timeout_ms) {
            // One look at the screen per turn: what `before` saw is what gets answered.
            const std::vector<HWND> windows = top_windows_of(pid());
            bool answered = false;
            if (before)
                for (HWND w : windows)
                    if (before(w, window_text(w))) {
                        answered = true;
                        break;
                    }
            if (!answered) answered = !answer_waiting_window(windows).empty();
            Sleep(answered ? 100 : 40);
        }
        return wait(1000);
    }

private:
    PROCESS_INFORMATION pi_{};
    bool started_ = false;
};

}  // namespace qvh
