// Worker threads tracing at once: no count, line or row is lost, nothing waits for the thread
// that owns the library's windows, and a stop asked for on a worker is shown on that worker.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client_steps.h"
#include "harness.h"
#include "quorvale_client.h"

namespace {

using namespace qvkit;

struct Worker {
    std::string prefix;
    int calls = 0;
    int labels = 1;  // distinct labels the worker cycles through
    std::string options = "-W-S";
};

DWORD WINAPI run_worker(void* arg) {
    const Worker& w = *static_cast<const Worker*>(arg);
    for (int i = 0; i < w.calls; ++i) {
        DynStr opt(w.options), label(w.prefix + std::to_string(i % w.labels)), msg("m" + std::to_string(i));
        DEBUGL(opt.ref(), label.ref(), msg.ref());
    }
    return 0;
}

std::vector<HANDLE> start(std::vector<Worker>& workers) {
    std::vector<HANDLE> threads;
    for (auto& w : workers) threads.push_back(CreateThread(nullptr, 0, run_worker, &w, 0, nullptr));
    return threads;
}

std::string read_file(const char* name) {
    std::ifstream f(name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Every "label:[Message] : [ n / m ] : text" line of the log, by label: the counts n in the
// order written, and every master counter value m seen.
struct LogLines {
    std::map<std::string, std::vector<long>> counts;
    std::vector<long> masters;
};

LogLines parse_log(const std::string& log) {
    LogLines out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tag = line.find(":[Message] : [");
        if (tag == std::string::npos) continue;
        long n = 0, m = 0;
        if (std::sscanf(line.c_str() + tag, ":[Message] : [ %ld / %ld ]", &n, &m) != 2) continue;
        out.counts[line.substr(0, tag)].push_back(n);
        out.masters.push_back(m);
    }
    return out;
}

class Threads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FLOWACCESSN();
        DEBUGDN();  // the master watchdog would open the Flow Table window on some worker
        // The main thread makes the Window Message, so it owns the library's windows.
        DynStr opt("-W"), label("Main"), msg("owner");
        DEBUGL(opt.ref(), label.ref(), msg.ref());
    }
    // Runs the workers to the end; the log must then hold every call, exactly once, in order.
    void trace(std::vector<Worker> workers, bool pump) {
        DynStr name(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
        DynStr::adopt(DEBUGFB(name.release()));
        DEBUGFY();
        const long master_before = GETMASTERCOUNTER();
        std::vector<HANDLE> threads = start(workers);
        for (;;) {
            DWORD r = pump ? MsgWaitForMultipleObjects(DWORD(threads.size()), threads.data(), TRUE, 300000, QS_ALLINPUT)
                           : WaitForMultipleObjects(DWORD(threads.size()), threads.data(), TRUE, 300000);
            if (pump && r == WAIT_OBJECT_0 + threads.size()) {
                MSG m;
                while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                    TranslateMessage(&m);
                    DispatchMessageA(&m);
                }
                continue;
            }
            ASSERT_NE(r, DWORD(WAIT_TIMEOUT)) << "the workers did not finish";
            break;
        }
        for (HANDLE t : threads) CloseHandle(t);
        DEBUGFN();
        int total = 0;
        for (const auto& w : workers) total += w.calls;
        EXPECT_EQ(GETMASTERCOUNTER(), master_before + total + 1);  // and DEBUGFN

        const std::string file = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log";
        const LogLines log = parse_log(read_file(file.c_str()));
        std::set<long> masters(log.masters.begin(), log.masters.end());
        EXPECT_EQ(log.masters.size(), size_t(total));
        EXPECT_EQ(masters.size(), size_t(total)) << "a master counter value was written twice";
        for (const auto& w : workers) {
            for (int l = 0; l < w.labels; ++l) {
                const std::string label = w.prefix + std::to_string(l);
                auto it = log.counts.find(label);
                ASSERT_NE(it, log.counts.end()) << label;
                const int expected = w.calls / w.labels + (l < w.calls % w.labels ? 1 : 0);
                ASSERT_EQ(it->second.size(), size_t(expected)) << label;
                for (int k = 0; k < expected; ++k) ASSERT_EQ(it->second[size_t(k)], k + 1) << label;
            }
        }
    }
};

TEST_F(Threads, TwoThreadsWhileTheMainThreadWaits) {
    // Enough calls for the threads to meet in the library many times over (a file write under
    // emulated Wine takes tens of milliseconds, so the counts stay modest).
    trace({{"Two_A", 300}, {"Two_B", 300}}, false);
}

TEST_F(Threads, FourThreadsWithNewLabelsWhileTheMainThreadPumps) {
    // Window output on: the Window Message belongs to the main thread, which shows the lines.
    trace({{"Four_A", 150, 20, "-W+S"}, {"Four_B", 150, 20, "-W+S"}, {"Four_C", 150, 20, "-W"},
           {"Four_D", 150, 20, "-W"}},
          true);
    // Once the main thread's loop has run, the control shows the text the library holds.
    MSG m;
    qvs::eventually([&] {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        return qvh::window_message_text().find("Four_B") != std::string::npos;
    });
    EXPECT_NE(qvh::window_message_text().find("Four_A"), std::string::npos);
}

TEST_F(Threads, AStopOnAWorkerIsShownOnThatWorker) {
    Worker w{"Stop", 1, 1, ""};
    DWORD worker_id = 0, window_thread = 0;
    HANDLE thread = nullptr;
    qvh::with_person(
        [&] {
            HWND att = qvh::must_find("DebugL Attention wait");
            if (!att) return;
            window_thread = GetWindowThreadProcessId(att, nullptr);
            qvh::click_button(att, "Continue");
        },
        [&] {
            // The main thread only waits: it serves no window while the worker stops.
            thread = CreateThread(nullptr, 0, run_worker, &w, 0, &worker_id);
            EXPECT_EQ(WaitForSingleObject(thread, 60000), DWORD(WAIT_OBJECT_0));
            CloseHandle(thread);
        });
    EXPECT_EQ(window_thread, worker_id);
}

}  // namespace
