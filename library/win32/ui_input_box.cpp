// The input box: a prompt, one line to edit, OK and CANCEL (the key maker's and the virtual
// list's questions).
#include "win32/dlg_template.h"
#include "win32/ui_dialog.h"

namespace qv::win32 {

namespace {

constexpr WORD kInputEdit = 101;
constexpr WORD kInputPrompt = 102;
// A longer title is cut to its first 60 bytes, so an 80-character title shows only characters 1 to
// 60.
constexpr size_t kInputCaptionMax = 60;
// The user can type at most 255 characters, and the OK branch reads into a buffer of 256 bytes. A
// longer default text therefore comes back cut to 255 bytes.
constexpr int kInputTextMax = 255;

}  // namespace

struct Win32Ui::InputBoxHandler : NoUnboundMessages {
    using Context = InputBox;

    static INT_PTR init(InputBox& w, HWND hwnd) {
        HWND edit = GetDlgItem(hwnd, kInputEdit);
        SendMessageA(edit, EM_SETLIMITTEXT, kInputTextMax, 0);
        SetWindowTextA(edit, w.default_text->c_str());
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        return FALSE;  // focus set here
    }

    static INT_PTR message(InputBox& w, HWND hwnd, UINT msg, WPARAM wp, LPARAM) {
        // The owner is enabled again here and also in WM_DESTROY, so a box destroyed by any other
        // path still gives its owner back its input.
        auto finish = [&] {
            // The owner gets its input back before this window goes, so that it is activated.
            if (w.owner) EnableWindow(w.owner, TRUE);
            DestroyWindow(hwnd);
        };
        try {
            switch (msg) {
                case WM_COMMAND:
                    if (LOWORD(wp) == IDOK) {
                        char buffer[kInputTextMax + 1] = {};
                        GetDlgItemTextA(hwnd, kInputEdit, buffer, sizeof buffer);
                        // Only OK sets the answer; CANCEL, Esc and the close box leave it empty
                        // (no answer).
                        w.answer = std::string(buffer);
                        finish();
                    } else if (LOWORD(wp) == IDCANCEL) {
                        finish();
                    }
                    return TRUE;
                case WM_CLOSE:
                    finish();
                    return TRUE;
                case WM_DESTROY:
                    if (w.owner) EnableWindow(w.owner, TRUE);
                    return FALSE;
            }
        } catch (...) {
            // Building the answer string can throw std::bad_alloc.
            finish();  // no answer rather than a box that cannot be closed
        }
        return FALSE;
    }
};

std::optional<std::string> Win32Ui::ask(const std::string& title, const std::string& prompt,
                                        const std::string& default_text) {
    show_window_message_first();
    // substr cuts by bytes, not by characters.
    std::string caption = title.substr(0, kInputCaptionMax);
    DialogTemplate t(
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_SETFONT | DS_3DLOOK,
        WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT, 0, 0, 150, 100, caption, font_name_, font_size_);
    t.add(DialogTemplate::Kind::Static, kInputPrompt, prompt, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 5, 5,
          95, 72);
    t.add(DialogTemplate::Kind::Button, IDOK, "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 104, 5,
          40, 10);
    t.add(DialogTemplate::Kind::Button, IDCANCEL, "CANCEL", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 104,
          19, 40, 10);
    t.add(DialogTemplate::Kind::Edit, kInputEdit, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
          0, 2, 82, 146, 12);

    // The context is a local variable. The window keeps its address in DWLP_USER until WM_DESTROY
    // clears it, so it must not outlive this call.
    InputBox w;
    w.ui = this;
    w.default_text = &default_text;
    // Owned by the library window whose loop is running, which waits disabled meanwhile.
    for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
        if ((*it)->alive && IsWindowEnabled((*it)->hwnd)) {
            w.owner = (*it)->hwnd;
            break;
        }
    HWND h = CreateDialogIndirectParamA(module_, t.get(), w.owner, dialog_proc<InputBoxHandler>,
                                        reinterpret_cast<LPARAM>(&w));
    // Creation failed: there is no answer and the owner was never disabled.
    if (!h) return std::nullopt;
    // If the box was already destroyed while it was being made, WM_DESTROY has run, and disabling
    // the owner now would never be undone.
    if (w.owner && w.alive) EnableWindow(w.owner, FALSE);
    run_modal(w);
    return w.answer;
}

std::string Win32Ui::input_box(const std::string& title, const std::string& prompt, const std::string& default_text) {
    // Cancel and an empty answer given with OK both come back as "".
    return ask(title, prompt, default_text).value_or(std::string());
}

}  // namespace qv::win32
