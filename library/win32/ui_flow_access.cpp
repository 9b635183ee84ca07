// The Flow Access window: waits minimized beside the program and opens the flow table or the
// master watchdog.
#include "win32/dlg_template.h"
#include "win32/ui_dialog.h"

namespace qv::win32 {

namespace {

// Starts minimized, centred once restored; caption, close and minimize boxes.
constexpr DWORD kFlowAccessStyle = WS_MINIMIZE | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_3DLOOK |
                                   DS_SETFONT | DS_MODALFRAME | DS_NOIDLEMSG | DS_CENTER;
constexpr DWORD kFlowAccessExStyle = WS_EX_WINDOWEDGE;
constexpr WORD kTableFlow = 1564;
constexpr WORD kMasterDog = 1574;

}  // namespace

// The window's context is the Win32Ui: it stays open beside the program, no loop of its own.
struct Win32Ui::FlowAccessHandler : NoUnboundMessages {
    using Context = Win32Ui;
    static INT_PTR init(Win32Ui&, HWND hwnd) {
        SendMessageA(hwnd, DM_SETDEFID, kTableFlow, 0);  // Enter acts on the focused first button
        return TRUE;
    }
    static INT_PTR message(Win32Ui& ui, HWND hwnd, UINT msg, WPARAM wp, LPARAM) {
        switch (msg) {
            case WM_COMMAND:
                if (clicked(wp, kTableFlow)) {
                    ui.events_.on_flow_access_table();
                    ShowWindow(hwnd, SW_MINIMIZE);
                } else if (clicked(wp, kMasterDog)) {
                    ui.events_.on_flow_access_master_dog();
                    ShowWindow(hwnd, SW_MINIMIZE);
                    ui.focus_first_window();
                }
                return TRUE;
            case WM_CLOSE:
                DestroyWindow(hwnd);
                ui.events_.on_flow_access_destroyed();
                return TRUE;
            case WM_DESTROY:
                if (ui.flow_access_ == hwnd) ui.flow_access_ = nullptr;
                return FALSE;
        }
        return FALSE;
    }
};

int32_t Win32Ui::open_flow_access(const qv::WindowLook& look) {
    show_window_message_first();
    remember_look(look);
    DialogTemplate t(kFlowAccessStyle, kFlowAccessExStyle, -1, -1, 100, 68, "Flow Access", font_name_, font_size_);
    t.add(DialogTemplate::Kind::Button, kTableFlow, "Table Flow", kButtonStyle, kButtonExStyle, 14, 12, 70, 15);
    t.add(DialogTemplate::Kind::Button, kMasterDog, "Master Watch Dog", kButtonStyle, kButtonExStyle, 14, 42, 70, 15);
    HWND h = CreateDialogIndirectParamA(module_, t.get(), nullptr, dialog_proc<FlowAccessHandler>,
                                        reinterpret_cast<LPARAM>(this));
    if (!h) return 0;
    flow_access_ = h;
    // The dialog manager may show a visible template restored; this one starts minimized.
    if (!IsIconic(h)) ShowWindow(h, SW_SHOWMINNOACTIVE);
    return handle_value(h);
}

void Win32Ui::destroy_flow_access(int32_t handle) {
    HWND h = reinterpret_cast<HWND>(intptr_t(handle));
    // Only a Flow Access window of this library, whatever number the caller holds.
    if (!h || !IsWindow(h)) return;
    if (GetWindowLongPtrA(h, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&dialog_proc<FlowAccessHandler>)) return;
    DestroyWindow(h);
}

}  // namespace qv::win32
