// Takes the pictures of the README: runs Test_Quorvale.exe and Calverin.exe (next to this
// program) in the current directory, answers their windows as a person would, and on the way
// saves a picture of each kind of library window as a BMP file (scripts/pictures.sh turns
// them into PNG files in docs/pictures).
//
//   take_pictures.exe OUTPUT_DIRECTORY
#include <windows.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "person.h"

namespace {

std::string g_out;
std::set<std::string> g_taken;

// The window as it is on the screen, brought to the top first, as a 24-bit BMP file.
bool save_picture(HWND w, const std::string& name) {
    if (g_taken.count(name)) return true;
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    Sleep(700);  // let the window paint itself
    RECT r{};
    GetWindowRect(w, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(mem, old);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // bottom-up rows, as BMP files keep them
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const int stride = (width * 3 + 3) & ~3;
    std::vector<char> pixels(size_t(stride) * size_t(height));
    GetDIBits(mem, bmp, 0, UINT(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    SetWindowPos(w, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = DWORD(file.bfOffBits + pixels.size());
    const std::string path = g_out + "\\" + name + ".bmp";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(&file, sizeof file, 1, f);
    std::fwrite(&info, sizeof info, 1, f);
    std::fwrite(pixels.data(), 1, pixels.size(), f);
    std::fclose(f);
    g_taken.insert(name);
    std::printf("picture %s (%d x %d)\n", name.c_str(), width, height);
    return true;
}

bool starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

void run_suite(const std::string& dir) {
    qvh::Process p(dir + "\\Test_Quorvale.exe");
    if (!p.started()) {
        std::printf("cannot start Test_Quorvale.exe\n");
        return;
    }
    const DWORD pid = p.pid();
    int attention_seen = 0;
    auto special = [&](HWND w, const std::string& caption) {
        if (caption.find("(Insert ") != std::string::npos) save_picture(w, "insert");
        if (starts(caption, "Make Key T")) save_picture(w, "make_key_t");
        if (starts(caption, "Table Flow(")) save_picture(w, "flow_table");
        if (qvh::ends_with(caption, "Attention wait") && ++attention_seen == 1) {
            save_picture(w, "attention");
            // The way into the Flow Table window from an attention stop; the Flow Access
            // window waits minimized beside it.
            for (HWND a : qvh::top_windows_of(pid))
                if (qvh::child_by_text(a, "Table Flow", "Button")) {
                    ShowWindow(a, SW_RESTORE);
                    save_picture(a, "flow_access");
                    ShowWindow(a, SW_MINIMIZE);
                }
            qvh::click(qvh::child_by_text(w, "Flow Table", "Button"));
            return true;
        }
        // The suite's whole output, at the last stop.
        if (qvh::ends_with(caption, "Attention wait"))
            for (HWND m : qvh::top_windows_of(pid, qvh::kWindowMessageCaption))
                if (qvh::get_text(m, qvh::kWindowMessageEdit).find("End_TestQuorvale") != std::string::npos)
                    save_picture(m, "window_message");
        return false;
    };
    p.run_with_person(special, 600000);
}

void run_calverin(const std::string& dir) {
    qvh::Process p(dir + "\\Calverin.exe");
    if (!p.started()) {
        std::printf("cannot start Calverin.exe\n");
        return;
    }
    const DWORD pid = p.pid();
    HWND dlg = qvh::find_window_of(pid, "DateTime picker demo");
    if (!dlg) return;
    // A date picked (a click on a field, the key that moves it up): the label shows the date
    // and the time.
    qvh::step_picker_up(GetDlgItem(dlg, 3174));
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(50))
        if (qvh::get_text(dlg, 3134).rfind("Selected date: ", 0) == 0) break;
    save_picture(dlg, "calverin");
    qvh::press_escape(dlg);
    p.run_with_person(nullptr, 120000);
}

}  // namespace

int main(int argc, char** argv) {
    g_out = argc > 1 ? argv[1] : ".";
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string dir = self;
    dir.erase(dir.find_last_of('\\'));
    run_suite(dir);
    run_calverin(dir);
    std::printf("%zu pictures\n", g_taken.size());
    return g_taken.size() == 7 ? 0 : 1;
}
