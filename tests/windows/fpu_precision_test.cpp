// The caller's x87 precision control decides nothing: DEBUGIC, DEBUGIE and DEBUGV give the same
// results at 24, 53 and 64 bits of precision, every call gives the caller its own control word
// back, and the client code that the library's window loop runs meanwhile (a timer, a window
// procedure) runs with the caller's word, not the library's.
#include <windows.h>

#include <float.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "client_steps.h"
#include "harness.h"
#include "quorvale_client.h"

namespace {

using namespace qvkit;

constexpr int kEdit = 1584;
constexpr UINT kRecordWord = WM_APP + 7;

uint16_t x87_word() {
    uint16_t cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw));
    return cw;
}

// What the client's code saw of the control word while the Insert window was open.
std::atomic<int> g_timer_word{-1}, g_window_word{-1};

void CALLBACK record_timer(HWND, UINT, UINT_PTR, DWORD) { g_timer_word = x87_word(); }

LRESULT CALLBACK client_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kRecordWord) {
        g_window_word = x87_word();
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

HWND client_window() {
    static HWND w = [] {
        WNDCLASSA c{};
        c.lpfnWndProc = client_proc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = "FpuClient";
        RegisterClassA(&c);
        return CreateWindowA("FpuClient", "Fpu client", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                             c.hInstance, nullptr);
    }();
    return w;
}

// The person types `typed` into the Insert window of that title and presses Continue; before
// that, while the library's loop waits, the client's timer and window get their turn.
template <class Call>
int32_t typed_at_insert(const std::string& title, const std::string& typed, Call call) {
    g_timer_word = -1;
    g_window_word = -1;
    const HWND client = client_window();
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, record_timer);
    const int32_t r = qvh::with_person(
        [&] {
            HWND w = qvh::must_find(title);
            if (!w) return;
            PostMessageA(client, kRecordWord, 0, 0);
            EXPECT_TRUE(qvs::eventually([] { return g_timer_word >= 0 && g_window_word >= 0; }))
                << "the client's timer and window were not served while the window was open";
            qvh::set_text(w, kEdit, typed);
            qvh::click_button(w, "Continue");
            EXPECT_TRUE(qvh::wait_gone(w));
        },
        call);
    KillTimer(nullptr, timer);
    return r;
}

struct Results {
    int64_t currency = 0;
    PbExtended extended{};
    std::string value_line;
};

std::string last_value_line() {
    const std::string t = qvh::window_message_text();
    const size_t at = t.rfind(" ] : ");
    return at == std::string::npos ? t : t.substr(at);
}

// The three calls with the caller's precision control set to `pc`; the control word must come
// back from each as it went in, and the client code run inside must see it too.
Results run_at(unsigned pc) {
    _control87(pc, _MCW_PC);
    const uint16_t word = x87_word();
    Results r;

    DynStr opt("");
    int64_t cy = 0;
    // Minus the call count: the typed value was written back.
    EXPECT_LT(typed_at_insert("DebugIC  (Insert CURRENCY)", "922337203685477.5807",
                              [&] { return DEBUGIC(opt.ref(), DynStr("Cy").release(), &cy); }),
              0);
    EXPECT_EQ(x87_word(), word) << "DEBUGIC gave the caller another control word";
    EXPECT_EQ(g_timer_word.load(), word) << "the client's timer ran with the library's control word";
    EXPECT_EQ(g_window_word.load(), word) << "the client's window ran with the library's control word";
    r.currency = cy;

    DynStr opt2("");
    EXPECT_LT(typed_at_insert("DebugIE  (Insert EXTENDED_PRECISION)", "1.2345678901234567891",
                              [&] { return DEBUGIE(opt2.ref(), DynStr("Ext").release(), &r.extended); }),
              0);
    EXPECT_EQ(x87_word(), word) << "DEBUGIE gave the caller another control word";
    EXPECT_EQ(g_timer_word.load(), word);
    EXPECT_EQ(g_window_word.load(), word);

    DynStr opt3(""), label("Cur");
    const int64_t raw = 12345;  // 1.2345 as currency
    EXPECT_GT(DEBUGV(opt3.ref(), label.ref(), Variant::raw(VT_CY, &raw, 8).release(), Variant::empty().release(),
                     Variant::empty().release(), Variant::empty().release(), Variant::empty().release(),
                     Variant::empty().release()),
              0);
    EXPECT_EQ(x87_word(), word) << "DEBUGV gave the caller another control word";
    r.value_line = last_value_line();
    return r;
}

TEST(FpuPrecision, ResultsAtEveryPrecisionAreThoseOfExtendedPrecision) {
    FLOWACCESSN();
    const unsigned original = _control87(0, 0);
    struct Case { const char* name; unsigned pc; };
    const Case cases[] = {{"64 bits", _PC_64}, {"53 bits", _PC_53}, {"24 bits", _PC_24}};
    // The exact values: 922,337,203,685,477.5807 is the largest currency; the nearest extended
    // value to 1.2345678901234567891 has the mantissa 9E06521462CFDB8E and the exponent 3FFF.
    const uint8_t want_extended[10] = {0x8E, 0xDB, 0xCF, 0x62, 0x14, 0x52, 0x06, 0x9E, 0xFF, 0x3F};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Results r = run_at(c.pc);
        EXPECT_EQ(r.currency, INT64_MAX);
        EXPECT_EQ(std::memcmp(r.extended.bytes, want_extended, 10), 0);
        EXPECT_EQ(r.value_line, " ] :  1.2345:\r\n\r\n");
    }
    _control87(original, _MCW_PC);
}

}  // namespace
