// Calverin: a date-time picker dialog traced through QUORVALE.DLL. The user picks a date and a
// time; on closing, the program shows a structured variable with DEBUGT, using a key its own
// MAKEKEYT builds from TimeKeyT.Txt, between an array dump and a plain message.
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "calverin.h"
#include "win32/dlg_template.h"

// The program carries its own GETSYSFILEVER and INITCOMCTL32 (calverin.h).
#define QV_OWN_SYSTEM_HELPERS
#include "quorvale_client.h"

namespace {

using qv::win32::DialogTemplate;
using namespace qvkit;

constexpr WORD kDatePicker = 3174;
constexpr WORD kTimePicker = 3175;
constexpr WORD kLabel = 3134;
constexpr WORD kClose = IDCANCEL;  // 2: the dialog's cancel button, so Esc acts like it
constexpr UINT kDateTimeChange = static_cast<UINT>(-759);  // DTN_DATETIMECHANGE

// The variable DEBUGT shows: as large as the platform's date-time change notification (a
// header of three words, a flags word, a date-time record of eight 16-bit words). Never
// written, so it holds 32 zero bytes.
struct ChangeRecord {
    uint8_t bytes[32];
};
ChangeRecord g_change{};

// Date and time of a notification's date-time record, in the user's locale; the time in
// 24-hour form, so without an AM/PM marker.
void show_selection(HWND dlg, const NMHDR* notification) {
    SYSTEMTIME st;
    std::memcpy(&st, reinterpret_cast<const uint8_t*>(notification) + 16, sizeof st);
    char date[64] = {}, time[64] = {};
    if (!GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, nullptr, date, sizeof date)) date[0] = '\0';
    if (!GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, &st, nullptr, time, sizeof time)) time[0] = '\0';
    const std::string text = std::string("Selected date: ") + date + "\r" + "Selected time: " + time;
    SetDlgItemTextA(dlg, kLabel, text.c_str());
}

// What closing the dialog shows in the library's windows. Every result is ignored: a missing
// key file leaves the key empty, and DEBUGT says so itself.
void trace_on_closing() {
    DynStr file("TimeKeyT.Txt"), type("NMDATETIMECHANGE1");
    DynStr key = DynStr::adopt(MAKEKEYT(file.ref(), type.ref()));

    LongArray test_array({{1, 20}});
    DynStr array_options;
    DEBUGAL(array_options.ref(), DynStr("mTestArray").release(), test_array.desc(), Variant::empty().release());

    DynStr type_options, type_label("NMDATETIMECHANGE1");
    int32_t size = int32_t(sizeof g_change);
    DEBUGT(type_options.ref(), type_label.ref(), uint32_t(reinterpret_cast<uintptr_t>(&g_change)), &size, key.ref());

    DynStr options, label("170"), message("End DebugT");
    DEBUGL(options.ref(), label.ref(), message.ref());
}

INT_PTR CALLBACK dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NOTIFY: {
            const auto* n = reinterpret_cast<const NMHDR*>(lp);
            if (n && n->code == kDateTimeChange && (n->idFrom == kDatePicker || n->idFrom == kTimePicker))
                show_selection(dlg, n);
            break;
        }
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
            // Child controls hear of these only from their parent.
            SendDlgItemMessageA(dlg, kDatePicker, msg, wp, lp);
            SendDlgItemMessageA(dlg, kTimePicker, msg, wp, lp);
            break;
        case WM_COMMAND:
            if (LOWORD(wp) == kClose) {
                EndDialog(dlg, 0);
                trace_on_closing();
            }
            break;
        default:
            break;
    }
    return 0;
}

int run() {
    const long double version = INITCOMCTL32(256);
    // Versions are whole hundredths: compare them as such.
    if (std::llround(version * 100) < 470) {
        MessageBoxA(nullptr,
                    "Sorry, this program needs a later version of COMCTL32.DLL.\r\n"
                    "Please install MSIE version 3 or higher, or get the file directly from: \r\n\r\n"
                    "https://www.microsoft.com/download",
                    "SysMonthCal32 Error", 0x1030);
        return 0;
    }
    DialogTemplate t(0x00C80000 | DS_SETFONT | DS_3DLOOK | DS_NOFAILCREATE | DS_CENTER, 0, 0, 0, 178, 70,
                     "DateTime picker demo", "MS Sans Serif", 8);
    t.add(DialogTemplate::Kind::Static, kLabel, "Select a date and/or time.", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 6,
          30, 166, 20);
    t.add(DialogTemplate::Kind::Button, kClose, "&Close", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 123,
          52, 50, 14);
    t.add("SysDateTimePick32", kDatePicker, "", 0x50010004, 0, 6, 6, 114, 14);
    t.add("SysDateTimePick32", kTimePicker, "", 0x50010009, 0, 122, 6, 50, 14);
    DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.get(), nullptr, dialog_proc, 0);
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        return run();
    } catch (...) {
        return 0;
    }
}
