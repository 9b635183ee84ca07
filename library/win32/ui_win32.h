// The library's windows on Win32 (ANSI API, dialogs from in-memory templates): the Window
// Message, the message box, the Attention, Insert and Flow Access windows, the input box and
// the virtual list window. Each window has a file of its own (ui_*.cpp); this class holds what
// they share: the look, the open windows and the modal loop.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ui.h"
#include "win32/handles.h"

namespace qv::win32 {

struct ModalWindow;
struct StopWindow;
struct InputBox;
struct VirtualListWindow;

class Win32Ui final : public qv::Ui {
public:
    Win32Ui(HINSTANCE module, qv::UiEvents& events);
    ~Win32Ui() override;
    Win32Ui(const Win32Ui&) = delete;
    Win32Ui& operator=(const Win32Ui&) = delete;

    int32_t show_window_message(const qv::WindowMessageUpdate& update) override;
    bool window_message_now(bool urgent) override;
    void message_box(const std::string& text, const std::string& title) override;
    int32_t attention(const std::string& text, const std::string& title, const qv::WindowLook& look,
                      int32_t& handle) override;
    int32_t insert(const std::string& text, const std::string& title, const qv::WindowLook& look,
                   std::string& value, int32_t& handle) override;
    int32_t open_flow_access(const qv::WindowLook& look) override;
    void destroy_flow_access(int32_t handle) override;
    std::string input_box(const std::string& title, const std::string& prompt,
                          const std::string& default_text) override;
    void focus_first_window() override;
    long double init_common_controls(int32_t flags) override;
    int32_t virtual_list(qv::VirtualList& model, const std::string& caption, const std::vector<std::string>& headers,
                         const qv::WindowLook& look) override;

    // Lets a library window's dialog manager see a message first (keyboard navigation); true
    // when it was handled.
    bool library_dialog_message(MSG& msg);
    // A window of the library's own (or a control in one); false for the client's and for null.
    bool library_window(HWND hwnd) const;

private:
    // The dialog procedures' handlers (dialog_proc in ui_dialog.h), one per window.
    struct WindowMessageHandler;
    struct StopWindowHandler;
    struct FlowAccessHandler;
    struct InputBoxHandler;
    struct VirtualListHandler;
    static LRESULT CALLBACK window_message_edit_proc(HWND, UINT, WPARAM, LPARAM);

    // The Attention window, or with `value` the Insert window; `innermost` is the member that
    // names the innermost open one of its kind.
    int32_t stop_window(const std::string& text, const std::string& title, const qv::WindowLook& look,
                        std::string* value, int32_t& handle, HWND& innermost);
    // The input box; nothing when it was cancelled or closed.
    std::optional<std::string> ask(const std::string& title, const std::string& prompt,
                                   const std::string& default_text);
    // Blocks on the thread's queue until the window is gone.
    void run_modal(ModalWindow& window);
    void remember_look(const qv::WindowLook& look);
    void set_window_message_colours(uint32_t fore, uint32_t back);
    void set_window_message_text(const qv::WindowMessageUpdate& update);
    // Before a library window shows: the Window Message first shows every line traced so far.
    void show_window_message_first();
    // Has the window's thread bring the Window Message up to date when its loop runs.
    void post_window_message_refresh();
    INT_PTR window_message_colour(HDC dc);
    static void close_virtual_list(VirtualListWindow& window);
    void edit_cell(VirtualListWindow& window, int32_t item, int32_t col);

    HINSTANCE module_;
    qv::UiEvents& events_;
    std::string font_name_ = "MS Sans Serif";
    int32_t font_size_ = 8;

    // Window Message: created once per process; stays closed once the user closed it.
    bool winmsg_created_ = false;
    bool winmsg_open_ = false;
    HWND winmsg_ = nullptr;  // kept after the user closed it: it is the library's handle
    HWND winmsg_edit_ = nullptr;
    UniqueFont winmsg_font_;
    UniqueBrush winmsg_brush_;
    COLORREF winmsg_fore_ = 0, winmsg_back_ = 0;
    bool winmsg_synced_ = false;  // the control holds exactly the text of the last update
    size_t winmsg_length_ = 0;    // its length then
    // The control is brought up to date on the window's own thread only: by a call once the
    // oldest line it does not show has waited kWinMsgInterval ms, or twice as long as the last
    // update took (a short burst of calls costs no update at all, a long one spends at most a
    // third of its time drawing); at once when that thread's loop runs (kWinMsgRefresh); and
    // whenever someone is about to see or read it.
    static constexpr UINT kWinMsgRefresh = WM_APP + 81;
    static constexpr DWORD kWinMsgInterval = 50;
    DWORD winmsg_thread_ = 0;
    bool winmsg_waiting_ = false;     // the control does not show the latest text
    DWORD winmsg_waiting_since_ = 0;  // tick count of the first change it does not show
    DWORD winmsg_update_ms_ = 0;      // what the last update took: the wait is at least twice that
    bool winmsg_updating_ = false;    // the control's queries answer as they are meanwhile
    bool winmsg_paint_now_ = false;   // the next update draws at once rather than by the loop
    bool refresh_posted_ = false;
    WNDPROC winmsg_edit_proc_ = nullptr;  // the text control's own procedure

    HWND attention_ = nullptr;  // the innermost open Attention window
    HWND insert_ = nullptr;     // the innermost open Insert window
    HWND flow_access_ = nullptr;
    HWND list_ = nullptr;              // list control of the open virtual list window
    std::vector<ModalWindow*> modal_;  // library windows running a loop, innermost last
};

}  // namespace qv::win32
