// Drives the library's windows the way a person at the screen would, for the Windows tests.
//
// The library runs its modal windows on the calling thread, so a test makes the library call
// on the main thread while a helper thread ("the person") waits for the window, reads it and
// presses its buttons:
//
//   int32_t r = qvh::with_person(
//       [] {                                    // the person, on a helper thread
//           HWND w = qvh::must_find("DebugL Attention wait");
//           if (!w) return;
//           qvh::click_button(w, "Continue");
//       },
//       [&] { return DEBUGL(opt.ref(), label.ref(), msg.ref()); });  // the client's call
//
// Nothing waits forever: must_find gives up after kWaitMs with a test failure; when the call
// is still running after the person is done (at once if the person failed, else after
// kGraceMs), the person presses Esc and closes every window of the process, and a call that
// still does not return ends the test program with exit code 3.
#pragma once

#include "person.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace qvh {

// As find_window, and a test failure when it does not come.
inline HWND must_find(const std::string& caption, Match m = Match::Exact, DWORD timeout_ms = kWaitMs) {
    HWND w = find_window(caption, m, timeout_ms);
    if (!w)
        ADD_FAILURE() << "no window \"" << caption << "\"" << (m == Match::Prefix ? " (prefix)" : "")
                      << " within " << timeout_ms << " ms; open: " << describe_windows();
    return w;
}

inline bool click_button(HWND dlg, int id) {
    HWND b = GetDlgItem(dlg, id);
    EXPECT_TRUE(b) << "no control " << id << " in \"" << window_text(dlg) << "\"";
    return click(b);
}

inline bool click_button(HWND dlg, const std::string& text) {
    HWND b = child_by_text(dlg, text, "Button");
    EXPECT_TRUE(b) << "no button \"" << text << "\" in \"" << window_text(dlg) << "\"";
    return click(b);
}

// ---- the person ------------------------------------------------------------------------

// Runs call() on this thread while person() acts on a helper thread; returns call()'s result.
template <class Person, class Call>
auto with_person(Person person, Call call) -> decltype(call()) {
    std::atomic<bool> call_done{false};
    std::thread helper([&] {
        person();
        // A person who failed (say, found no window) leaves nothing to wait for.
        DWORD grace = ::testing::Test::HasFailure() ? 0 : kGraceMs;
        DWORD start = GetTickCount();
        while (!call_done && GetTickCount() - start < grace) Sleep(25);
        if (call_done) return;
        ADD_FAILURE() << "the library call has not returned after the person was done; closing "
                      << describe_windows();
        start = GetTickCount();
        while (!call_done && GetTickCount() - start < kGraceMs) {
            close_all_windows();
            Sleep(250);
        }
        if (!call_done) {
            std::fprintf(stderr, "harness: the library call hangs; ending the test program\n");
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    });
    struct Join {
        std::thread& t;
        std::atomic<bool>& done;
        ~Join() { done = true; t.join(); }
    } join{helper, call_done};
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
    } else {
        return call();
    }
}

}  // namespace qvh
