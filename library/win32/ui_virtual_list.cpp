// The virtual list window: a report-style list view whose rows the model gives on demand
// (the flow table, the library's and the key maker's lists), sorted by a column click, a
// cell edited by a double click.
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "arrays/virtual_list.h"
#include "win32/dlg_template.h"
#include "win32/system_helpers.h"
#include "win32/ui_dialog.h"

namespace qv::win32 {

namespace {

constexpr DWORD kListWindowStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU |
                                   WS_MINIMIZEBOX | DS_3DLOOK | DS_NOFAILCREATE | DS_SETFONT | DS_MODALFRAME;
constexpr DWORD kListWindowExStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;
constexpr WORD kListId = 1594;
// Rows asked from the model as they are drawn; one selected row, shown also without the focus.
constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_OWNERDATA | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
constexpr DWORD kListExStyle = WS_EX_STATICEDGE | WS_EX_CLIENTEDGE;
constexpr size_t kHeaderMax = 69;

// The keys the list control keeps for moving about (mouse buttons to Help, the Windows and
// application keys, Sleep); every other key is the window's, so typing does not jump to a row.
bool navigation_key(WORD key) { return (key >= VK_LBUTTON && key <= VK_HELP) || (key >= VK_LWIN && key <= VK_SLEEP); }

}  // namespace

void Win32Ui::close_virtual_list(VirtualListWindow& w) {
    if (w.closing) return;
    w.closing = true;
    w.model->on_close();
    if (w.list) {
        InvalidateRect(w.list, nullptr, TRUE);
        UpdateWindow(w.list);
    }
    DestroyWindow(w.hwnd);
}

void Win32Ui::edit_cell(VirtualListWindow& w, int32_t item, int32_t col) {
    auto& model = *w.model;
    if (item >= 0 && item < model.row_count() && col >= 0 && col < model.column_count()) {
        if (auto request = model.edit_request(item, col)) {
            // Cancel keeps the cell as it was: only an answer given with OK replaces it.
            auto answer = ask(request->caption, request->prompt, request->text);
            if (answer && w.alive && item < model.row_count()) {
                model.set_cell(item, col, *answer);
                if (w.list) {
                    InvalidateRect(w.list, nullptr, TRUE);
                    UpdateWindow(w.list);
                }
            }
        }
    }
    if (w.alive && w.list) SetFocus(w.list);
}

struct Win32Ui::VirtualListHandler {
    using Context = VirtualListWindow;

    static INT_PTR unbound(HWND hwnd, UINT msg, WPARAM, LPARAM) {
        // The list asks before WM_INITDIALOG already.
        if (msg == WM_NOTIFYFORMAT) return dialog_result(hwnd, NFR_ANSI);
        return FALSE;
    }

    static INT_PTR init(VirtualListWindow& w, HWND hwnd) {
        w.list = GetDlgItem(hwnd, kListId);
        if (HWND list = w.list) {
            SendMessageA(list, LVM_SETITEMCOUNT, WPARAM(std::max(w.model->row_count(), 0)), 0);
            LRESULT ex = SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
            SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(ex | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
            const auto& headers = *w.headers;
            for (size_t c = 0; c < headers.size(); ++c) {
                std::string head = headers[c].substr(0, kHeaderMax);
                head.resize(std::strlen(head.c_str()));
                LVCOLUMNA column{};
                column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
                column.fmt = LVCFMT_LEFT;
                column.cx = int(head.size()) * 4;
                column.pszText = head.data();
                column.iSubItem = int(c);
                SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(c), reinterpret_cast<LPARAM>(&column));
            }
        }
        return FALSE;  // the focus goes to the list when the window is shown
    }

    static INT_PTR message(VirtualListWindow& w, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        switch (msg) {
            case WM_NOTIFYFORMAT:
                return unbound(hwnd, msg, wp, lp);
            case WM_COMMAND:
                if (LOWORD(wp) == IDCANCEL) close_virtual_list(w);  // Esc or the close box
                return TRUE;                                        // Enter leaves it open
            case WM_CLOSE:
                close_virtual_list(w);
                return TRUE;
            case WM_DESTROY:
                if (w.ui->list_ == w.list) w.ui->list_ = nullptr;
                return FALSE;
            case WM_NOTIFY:
                return notify(w, hwnd, reinterpret_cast<NMHDR*>(lp));
        }
        return FALSE;
    }

    static INT_PTR notify(VirtualListWindow& w, HWND hwnd, NMHDR* hdr) {
        if (!hdr || hdr->idFrom != kListId) return FALSE;
        auto& model = *w.model;
        switch (hdr->code) {
            case LVN_GETDISPINFOA: {
                auto* info = reinterpret_cast<NMLVDISPINFOA*>(hdr);
                if (!(info->item.mask & LVIF_TEXT)) return FALSE;
                std::string text;
                int item = info->item.iItem, col = info->item.iSubItem;
                if (item >= 0 && item < model.row_count() && col >= 0 && col < model.column_count())
                    text = model.cell_text(item, col);
                size_t n = std::min(std::strlen(text.c_str()), kCellMax);
                std::memcpy(w.cell, text.data(), n);
                w.cell[n] = 0;
                info->item.pszText = w.cell;
                return FALSE;
            }
            case LVN_COLUMNCLICK: {
                int col = reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem;
                if (col >= 0 && col < model.column_count() && model.sortable(col)) {
                    model.sort(col);
                    InvalidateRect(w.list, nullptr, TRUE);
                    UpdateWindow(w.list);
                }
                return FALSE;
            }
            case NM_DBLCLK: {
                auto* activate = reinterpret_cast<NMITEMACTIVATE*>(hdr);
                int item = activate->iItem, col = activate->iSubItem;
                // The hit test names the cell under the click the same way on every version
                // of the list control.
                LVHITTESTINFO hit{};
                hit.pt = activate->ptAction;
                if (SendMessageA(w.list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) >= 0 && hit.iItem >= 0) {
                    item = hit.iItem;
                    col = hit.iSubItem;
                }
                w.ui->edit_cell(w, item, col);
                return FALSE;
            }
            case LVN_KEYDOWN:
                return dialog_result(hwnd, navigation_key(reinterpret_cast<NMLVKEYDOWN*>(hdr)->wVKey) ? 0 : 1);
        }
        return FALSE;
    }
};

int32_t Win32Ui::virtual_list(qv::VirtualList& model, const std::string& caption,
                              const std::vector<std::string>& headers, const qv::WindowLook& look) {
    show_window_message_first();
    remember_look(look);
    register_common_controls(ICC_LISTVIEW_CLASSES);
    // Built hidden and shown once the list is filled.
    DialogTemplate t(kListWindowStyle & ~WS_VISIBLE, kListWindowExStyle, look.left, look.top, look.width, look.height,
                     caption, font_name_, font_size_);
    t.add("syslistview32", kListId, "syslistview32_1", kListStyle, kListExStyle, 2, 2, std::max(look.width - 4, 0),
          std::max(look.height - 4, 0));

    VirtualListWindow w;
    w.ui = this;
    w.model = &model;
    w.headers = &headers;
    HWND h = CreateDialogIndirectParamA(module_, t.get(), nullptr, dialog_proc<VirtualListHandler>,
                                        reinterpret_cast<LPARAM>(&w));
    if (!h) return 0;
    HWND outer = list_;
    list_ = w.list;
    if (w.alive) {
        ShowWindow(h, SW_SHOW);
        if (w.list) SetFocus(w.list);
        run_modal(w);
    }
    list_ = (outer && IsWindow(outer)) ? outer : nullptr;
    return handle_value(h);
}


}  // namespace qv::win32
