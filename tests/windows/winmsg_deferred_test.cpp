// The Window Message of a client that traces faster than its window is drawn: after a burst of
// calls with no turn of the message loop, whoever reads the window (the client itself, another
// thread, a person at an attention stop) and WINDOMESSAGE see the whole current text; calls
// from a worker appear in order while the main thread pumps; 1,000 one-line batches leave the
// last 495; a window the user closed stays closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "quorvale_client.h"
#include "winmsg_model.h"

namespace {

using qvkit::DynStr;
using qvkit::StringArray;

class DeferredWindowMessage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FLOWACCESSN();  // no Flow Access window at the first debug call
        DEBUGDN();      // no Flow Table window from the master watchdog
        trace("Start", "the window opens");
        qvw::pump();
    }

    // A visible DEBUGL that does not stop; the model follows it.
    static void trace(const std::string& label, const std::string& message, const char* options = "-W") {
        DynStr opt(options), lab(label), msg(message);
        const int32_t master = GETMASTERCOUNTER() + 1;
        const int32_t count = DEBUGL(opt.ref(), lab.ref(), msg.ref());
        model.add_batch(qvw::debugl_lines(label, message, count, master));
    }
    static void burst(int calls) {
        for (int i = 0; i < calls; ++i)
            trace("Burst", i % 4 ? "call " + std::to_string(i) : std::string(130, char('a' + i % 26)));
    }

    static HWND edit() {
        std::vector<HWND> w = qvh::top_windows(qvh::kWindowMessageCaption);
        return w.empty() ? nullptr : GetDlgItem(w.front(), qvh::kWindowMessageEdit);
    }
    // What the text control itself holds, asked past anything the library put in front of it.
    static std::string raw_text(HWND e) {
        auto proc = reinterpret_cast<WNDPROC>(GetClassLongPtrA(e, GCLP_WNDPROC));
        const LRESULT n = CallWindowProcA(proc, e, WM_GETTEXTLENGTH, 0, 0);
        std::string s(size_t(n) + 1, '\0');
        const LRESULT got = CallWindowProcA(proc, e, WM_GETTEXT, WPARAM(s.size()), reinterpret_cast<LPARAM>(s.data()));
        s.resize(size_t(got));
        return s;
    }
    // A burst after which the control itself is behind the library (it is brought up to date
    // at most every 50 ms while the client keeps calling): tried three times, as a call may
    // just reach the 50 ms when the machine is slow.
    static bool burst_left_behind(HWND e, int calls) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            burst(calls);
            if (raw_text(e) != model.text) return true;
        }
        return false;
    }

    static qvw::ModelText model;
};
qvw::ModelText DeferredWindowMessage::model;

TEST_F(DeferredWindowMessage, TheClientReadingItsWindowSeesTheWholeText) {
    HWND e = edit();
    ASSERT_TRUE(e);
    EXPECT_TRUE(burst_left_behind(e, 200)) << "every call of the burst was drawn on its own";
    EXPECT_EQ(qvh::get_text(e), model.text);
    EXPECT_EQ(raw_text(e), model.text);

    // The line queries answer from the same text: the last line holding text is the last
    // line of the burst.
    EXPECT_TRUE(burst_left_behind(e, 100));
    const LRESULT lines = SendMessageA(e, EM_GETLINECOUNT, 0, 0);
    size_t ends = 0;
    for (size_t p = 0; (p = model.text.find("\r\n", p)) != std::string::npos; p += 2) ++ends;
    EXPECT_EQ(size_t(lines), ends + 1);
    const std::string last = model.text.substr(0, model.text.size() - 4);
    const std::string expected = last.substr(last.rfind("\r\n") + 2);
    char buffer[512] = {};
    *reinterpret_cast<WORD*>(buffer) = WORD(sizeof buffer - 1);
    const LRESULT got = SendMessageA(e, EM_GETLINE, WPARAM(lines - 3), reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(std::string(buffer, size_t(got)), expected);
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, WPARAM(lines - 3), 0), LRESULT(model.text.size() - 4 - expected.size()));
    qvw::pump();
    EXPECT_EQ(qvh::get_text(e), model.text);
}

TEST_F(DeferredWindowMessage, WindoMessageShowsItsTextAtOnce) {
    HWND e = edit();
    ASSERT_TRUE(e);
    EXPECT_TRUE(burst_left_behind(e, 200));
    const std::string own = "the client's own text\r\nin two lines\r\n";
    DynStr text(own);
    EXPECT_EQ(WINDOMESSAGE(text.ref()), int32_t(intptr_t(GetParent(e))));
    EXPECT_EQ(raw_text(e), own) << "WINDOMESSAGE returned before its text was in the window";
    // The burst's update that was still to come does not cover it.
    qvw::pump();
    EXPECT_EQ(qvh::get_text(e), own);
    // The next trace shows the library's whole text again.
    trace("After", "own text");
    qvw::pump();
    EXPECT_EQ(qvh::get_text(e), model.text);
}

TEST_F(DeferredWindowMessage, AnAttentionStopShowsTheWholeText) {
    HWND e = edit();
    ASSERT_TRUE(e);
    EXPECT_TRUE(burst_left_behind(e, 200));
    // The stopping call's own line comes first.
    qvw::ModelText expected = model;
    expected.add_batch(qvw::debugl_lines("Stop", "look here", 1, GETMASTERCOUNTER() + 1));
    std::string seen;
    qvh::with_person(
        [&] {
            HWND att = qvh::must_find("DebugL Attention wait");
            if (!att) return;
            seen = qvh::window_message_text();
            qvh::click_button(att, "Continue");
        },
        [&] { trace("Stop", "look here", ""); });
    EXPECT_EQ(model.text, expected.text);
    EXPECT_EQ(seen, expected.text);
}

DWORD WINAPI read_window_message(void* out) {
    *static_cast<std::string*>(out) = qvh::window_message_text();
    return 0;
}

TEST_F(DeferredWindowMessage, AReaderOnAnotherThreadSeesTheWholeText) {
    HWND e = edit();
    ASSERT_TRUE(e);
    EXPECT_TRUE(burst_left_behind(e, 200));
    std::string seen;
    HANDLE reader = CreateThread(nullptr, 0, read_window_message, &seen, 0, nullptr);
    ASSERT_TRUE(reader);
    // The client serves messages sent to its windows but does not turn its loop: what is
    // posted to it stays in the queue.
    for (;;) {
        const DWORD r = MsgWaitForMultipleObjects(1, &reader, FALSE, 60000, QS_SENDMESSAGE);
        if (r != WAIT_OBJECT_0 + 1) {
            EXPECT_EQ(r, WAIT_OBJECT_0) << "the reader did not finish";
            break;
        }
        MSG m;
        PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(reader);
    EXPECT_EQ(seen, model.text);
    EXPECT_EQ(raw_text(e), model.text);
    qvw::pump();
}

struct WorkerRun {
    int calls = 0;
};

DWORD WINAPI run_worker(void* arg) {
    const auto& run = *static_cast<const WorkerRun*>(arg);
    for (int i = 0; i < run.calls; ++i) {
        DynStr opt("-W"), label("Worker"), msg("w" + std::to_string(i));
        DEBUGL(opt.ref(), label.ref(), msg.ref());
    }
    return 0;
}

TEST_F(DeferredWindowMessage, CallsOfAWorkerAppearInOrderWhileTheMainThreadPumps) {
    ASSERT_TRUE(edit());
    WorkerRun run{400};
    // The text after each of the worker's calls (the main thread traces nothing meanwhile).
    const int32_t master = GETMASTERCOUNTER();
    std::vector<std::string> after{model.text};
    for (int i = 0; i < run.calls; ++i) {
        model.add_batch(qvw::debugl_lines("Worker", "w" + std::to_string(i), i + 1, master + i + 1));
        after.push_back(model.text);
    }
    HANDLE worker = CreateThread(nullptr, 0, run_worker, &run, 0, nullptr);
    ASSERT_TRUE(worker);
    size_t at = 0;  // calls seen so far
    int reads = 0;
    for (bool done = false; !done;) {
        const DWORD r = MsgWaitForMultipleObjects(1, &worker, FALSE, 60000, QS_ALLINPUT);
        ASSERT_NE(r, DWORD(WAIT_TIMEOUT)) << "the worker did not finish";
        done = r == WAIT_OBJECT_0;
        qvw::pump();
        const std::string seen = qvh::window_message_text();
        ++reads;
        size_t k = at;
        while (k < after.size() && after[k] != seen) ++k;
        ASSERT_LT(k, after.size()) << "read " << reads << " is no text the worker's calls left, in their order";
        at = k;
    }
    CloseHandle(worker);
    qvw::pump();
    EXPECT_EQ(qvh::window_message_text(), after.back());
}

TEST_F(DeferredWindowMessage, AThousandOneLineBatchesLeaveTheLast495) {
    HWND e = edit();
    ASSERT_TRUE(e);
    std::string expected;
    for (int i = 1; i <= 1000; ++i) {
        std::vector<std::string> line{"batch " + std::to_string(i) + "\r\n"};
        StringArray array = StringArray::from_lines(line);
        int32_t n = 1;
        PUTWINMSG(array.desc(), &n);
        model.add_batch(line);
        if (i > 505) expected += line.front() + "\r\n";
    }
    EXPECT_EQ(qvh::get_text(e), expected);
    qvw::pump();
    EXPECT_EQ(qvh::get_text(e), expected);
    EXPECT_EQ(model.text, expected);
}

// Last: the window is gone afterwards.
TEST_F(DeferredWindowMessage, AWindowClosedByTheUserStaysClosed) {
    HWND e = edit();
    ASSERT_TRUE(e);
    HWND window = GetParent(e);
    EXPECT_TRUE(burst_left_behind(e, 100));
    qvh::close_window(window);
    qvw::pump();
    ASSERT_FALSE(IsWindow(window));
    // Bursts, turns of the loop, a direct text: nothing opens it again, and the library still
    // answers with the handle the window had.
    for (int round = 0; round < 3; ++round) {
        burst(700);
        qvw::pump();
    }
    DynStr own("own text\r\n");
    EXPECT_EQ(WINDOMESSAGE(own.ref()), int32_t(intptr_t(window)));
    std::vector<std::string> line{"one more\r\n"};
    StringArray array = StringArray::from_lines(line);
    int32_t n = 1;
    EXPECT_EQ(PUTWINMSG(array.desc(), &n), int32_t(intptr_t(window)));
    qvw::pump();
    EXPECT_TRUE(qvh::top_windows(qvh::kWindowMessageCaption).empty());
}

}  // namespace
