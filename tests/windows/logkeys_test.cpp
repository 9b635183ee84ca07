// The configuration keys DebugOutput, LogTime and LogMaxKB through the real DLL. The library
// reads Quorvale.Cfg once, when it loads, so each run is a fresh process of this program (a
// traced client) in a directory of its own with its configuration; for DebugOutput the test
// starts it as a debuggee and collects what it sends to the debugger.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files.h"
#include "quorvale_client.h"

namespace {

using qvf::lines_of;
using qvf::read_file;
using qvkit::DynStr;
using qvkit::StringArray;

constexpr char kChildVariable[] = "QV_LOGKEYS_CHILD";
constexpr char kLog[] = "Quorvale_Log.Txt";
constexpr int kRotateCalls = 10000;

int32_t debugl(const char* options, const std::string& label, const std::string& message) {
    DynStr o(options), l(label), m(message);
    return DEBUGL(o.ref(), l.ref(), m.ref());
}

// ---- the traced client ------------------------------------------------------------------

// Calls of every kind of batch: short and wrapped lines, a memory dump of several thousand
// bytes, the client's own lines (one longer than a debugger piece, one without a line end).
void traced_calls(bool with_stop) {
    FLOWACCESSN();
    DEBUGDN();
    debugl("-S-W-F", "NotInFile", "m");  // the debugger gets it all the same
    DEBUGFY();
    debugl("-S-W", "Start", "first");
    debugl("-S-W", "Start", std::string(300, 'w'));
    std::vector<uint8_t> block(5000);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 7);
    DynStr o("-S-W"), l("Block");
    int32_t n = int32_t(block.size());
    DEBUGM(o.ref(), l.ref(), uint32_t(uintptr_t(block.data())), &n);
    StringArray lines = StringArray::from_lines({"own line\r\n", std::string(9000, 'L') + "\r\n", "no end"});
    int32_t count = 3;
    PUTFILELOG(lines.desc(), &count);
    if (with_stop) debugl("+W", "Stop", "here");  // answered at once, with a review line
    debugl("-S-W", "End", "last");
}

void rotate_calls(int calls, size_t message_size) {
    FLOWACCESSN();
    DEBUGDN();
    DEBUGFY();
    for (int i = 1; i <= calls; ++i) {
        std::string m = "call " + std::to_string(i) + " ";
        m.resize(message_size, '.');
        debugl("-S-W", "Rot", m);
    }
}

[[maybe_unused]] const bool kChild = [] {
    char scenario[64];
    if (!GetEnvironmentVariableA(kChildVariable, scenario, sizeof scenario)) return false;
    const std::string s = scenario;
    if (s == "calls") traced_calls(true);
    else if (s == "calls_without_stop") traced_calls(false);
    else if (s == "rotate") rotate_calls(kRotateCalls, 40);
    else if (s == "rotate_blocked") rotate_calls(30, 100);
    else ExitProcess(2);
    ExitProcess(0);
}();

// ---- the test's side --------------------------------------------------------------------

struct ChildRun {
    std::string dir;
    DWORD exit_code = 99;
    std::vector<std::string> debug_strings;
    std::string file(const std::string& name) const { return read_file(dir + "\\" + name); }
};

// Runs the scenario in a fresh directory holding `config` as Quorvale.Cfg; as a debuggee
// when `debug`, collecting the texts it sends to the debugger in order.
ChildRun run_child(const std::string& scenario, const std::string& config, bool debug,
              const std::vector<std::string>& dirs_in_the_way = {}) {
    static int number = 0;
    ChildRun run;
    run.dir = scenario + "_" + std::to_string(++number);
    CreateDirectoryA(run.dir.c_str(), nullptr);
    for (const char* f : {"Quorvale_Log.Txt", "Quorvale_Log.Txt.1"}) DeleteFileA((run.dir + "\\" + f).c_str());
    qvf::write_file(run.dir + "\\Quorvale.Cfg", config);
    for (const auto& d : dirs_in_the_way) CreateDirectoryA((run.dir + "\\" + d).c_str(), nullptr);

    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    SetEnvironmentVariableA(kChildVariable, scenario.c_str());
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string command = std::string("\"") + self + "\"";
    const BOOL started = CreateProcessA(self, command.data(), nullptr, nullptr, FALSE,
                                        debug ? DEBUG_ONLY_THIS_PROCESS : 0, nullptr, run.dir.c_str(), &si, &pi);
    SetEnvironmentVariableA(kChildVariable, nullptr);
    EXPECT_TRUE(started) << GetLastError();
    if (!started) return run;
    if (debug) {
        const DWORD deadline = GetTickCount() + 240000;
        bool ended = false;
        while (!ended && GetTickCount() < deadline) {
            DEBUG_EVENT ev{};
            if (!WaitForDebugEvent(&ev, 1000)) continue;
            DWORD status = DBG_CONTINUE;
            switch (ev.dwDebugEventCode) {
                case OUTPUT_DEBUG_STRING_EVENT: {
                    const auto& d = ev.u.DebugString;
                    std::string text(d.nDebugStringLength, '\0');
                    SIZE_T got = 0;
                    if (!d.fUnicode && ReadProcessMemory(pi.hProcess, d.lpDebugStringData, text.data(), text.size(), &got)) {
                        text.resize(got);
                        if (!text.empty() && text.back() == '\0') text.pop_back();
                        run.debug_strings.push_back(text);
                    }
                    break;
                }
                case CREATE_PROCESS_DEBUG_EVENT:
                    if (ev.u.CreateProcessInfo.hFile) CloseHandle(ev.u.CreateProcessInfo.hFile);
                    break;
                case LOAD_DLL_DEBUG_EVENT:
                    if (ev.u.LoadDll.hFile) CloseHandle(ev.u.LoadDll.hFile);
                    break;
                case EXCEPTION_DEBUG_EVENT:
                    if (ev.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                        status = DBG_EXCEPTION_NOT_HANDLED;
                    break;
                case EXIT_PROCESS_DEBUG_EVENT:
                    ended = true;
                    break;
            }
            ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, status);
        }
        EXPECT_TRUE(ended) << "the debuggee did not end";
        if (!ended) TerminateProcess(pi.hProcess, 9);
    }
    if (WaitForSingleObject(pi.hProcess, 240000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 9);
    GetExitCodeProcess(pi.hProcess, &run.exit_code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(run.exit_code, 0u) << scenario;
    return run;
}

// The log file without its header line.
std::string after_header(const std::string& log) {
    const size_t end = log.find("\r\n");
    return end == std::string::npos ? std::string() : log.substr(end + 2);
}

TEST(DebugOutput, DebuggerGetsTheBatchesTheLogFileHoldsInOrder) {
    const ChildRun run = run_child("calls", "DebugOutput,1\r\nUnattended,1\r\n", true);
    ASSERT_FALSE(run.debug_strings.empty());
    // The call that went to neither window nor file came first.
    EXPECT_EQ(run.debug_strings[0].rfind("NotInFile:[Message] : [ 1 /", 0), 0u) << run.debug_strings[0];
    std::string sent;
    for (size_t i = 1; i < run.debug_strings.size(); ++i) {
        const std::string& s = run.debug_strings[i];
        EXPECT_LE(s.size(), 4000u);
        // Pieces end at line ends, except those cut from a line longer than a piece.
        EXPECT_TRUE(s.size() == 4000 || (s.size() >= 2 && s.substr(s.size() - 2) == "\r\n")) << i << ": " << s;
        sent += s;
    }
    const std::string log = run.file(kLog);
    ASSERT_EQ(log.rfind("Master Counter: ", 0), 0u);
    EXPECT_EQ(sent, after_header(log));
    EXPECT_EQ(sent.find("Master Counter"), std::string::npos);
    EXPECT_NE(sent.find("Unattended:[Attention] DebugL Attention wait : Label: Stop => Continue\r\n"),
              std::string::npos);
    EXPECT_NE(sent.find(std::string(4000, 'L')), std::string::npos);
    EXPECT_NE(sent.find("no end\r\nStop:[Message]"), std::string::npos);
}

TEST(DebugOutput, OffWithoutTheKey) {
    const ChildRun with_zero = run_child("calls", "DebugOutput,0\r\nUnattended,1\r\n", true);
    EXPECT_TRUE(with_zero.debug_strings.empty()) << with_zero.debug_strings.front();
    const ChildRun without = run_child("calls", "Unattended,1\r\n", true);
    EXPECT_TRUE(without.debug_strings.empty());
    EXPECT_EQ(after_header(without.file(kLog)), after_header(with_zero.file(kLog)));
}

// A stamp at the head of a line: "HH:MM:SS.mmm " or, with the date, "YYYY-MM-DD HH:MM:SS.mmm ".
bool stamp_form(const std::string& stamp, bool dated) {
    const std::string form = dated ? "dddd-dd-dd dd:dd:dd.ddd " : "dd:dd:dd.ddd ";
    if (stamp.size() != form.size()) return false;
    for (size_t i = 0; i < form.size(); ++i)
        if (form[i] == 'd' ? !(stamp[i] >= '0' && stamp[i] <= '9') : stamp[i] != form[i]) return false;
    return true;
}

TEST(LogTime, EveryLineStampedInOrderTheRestAsWithoutTheKey) {
    const ChildRun plain = run_child("calls_without_stop", "", false);
    const auto plain_lines = lines_of(plain.file(kLog));
    ASSERT_GT(plain_lines.size(), 100u);
    SYSTEMTIME today;
    GetLocalTime(&today);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.wYear, today.wMonth, today.wDay);
    for (int form : {1, 2}) {
        const ChildRun stamped = run_child("calls_without_stop", "LogTime," + std::to_string(form) + "\r\n", false);
        const auto lines = lines_of(stamped.file(kLog));
        ASSERT_EQ(lines.size(), plain_lines.size()) << form;
        const size_t width = form == 2 ? 24 : 13;
        std::string previous;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string stamp = lines[i].substr(0, width);
            ASSERT_TRUE(stamp_form(stamp, form == 2)) << form << " line " << i << ": " << lines[i];
            EXPECT_GE(stamp, previous) << "stamps go forward, line " << i;
            previous = stamp;
            // The counters and texts are those of the run without the key (the master counter in
            // the header too).
            EXPECT_EQ(lines[i].substr(width), plain_lines[i]) << form << " line " << i;
        }
        if (form == 2) {
            EXPECT_EQ(lines.front().substr(0, 10), date);
        }
        // The memory dump's batch has one stamp for all its lines.
        size_t block = 0;
        while (block < plain_lines.size() && plain_lines[block].rfind("Block:", 0) != 0) ++block;
        ASSERT_LT(block + 4, lines.size());
        EXPECT_EQ(lines[block].substr(0, width), lines[block + 4].substr(0, width));
    }
}

// Every "Rot" line: its call count; 0 for anything else.
int call_of(const std::string& line) {
    int count = 0, master = 0;
    char rest[128];
    if (std::sscanf(line.c_str(), "Rot:[Message] : [ %d / %d ] : call %127s", &count, &master, rest) != 3) return 0;
    // The message names its call: a line torn anywhere would not read back whole.
    return std::string(rest) == std::to_string(count) && line.size() == 40 + line.find("call ") ? count : 0;
}

TEST(LogMaxKB, TenThousandCallsLeaveTwoFilesWithTheLastCallsWhole) {
    const ChildRun run = run_child("rotate", "LogMaxKB,64\r\n", false);
    const std::string current = run.file(kLog), older = run.file("Quorvale_Log.Txt.1");
    const size_t batch = lines_of(current).back().size() + 2;
    EXPECT_LE(current.size(), 64 * 1024 + batch);
    EXPECT_LE(older.size(), 64 * 1024 + batch);
    EXPECT_GT(older.size(), 64 * 1024 - batch) << "the older file was full when it was renamed";
    ASSERT_EQ(older.rfind("Master Counter: ", 0), 0u);
    ASSERT_EQ(current.rfind("Master Counter: ", 0), 0u);
    // Together they hold the last calls, one after the other up to the last, none torn.
    auto calls = lines_of(after_header(older));
    for (const auto& l : lines_of(after_header(current))) calls.push_back(l);
    ASSERT_GT(calls.size(), 1000u);
    const int first = call_of(calls.front());
    for (size_t i = 0; i < calls.size(); ++i) ASSERT_EQ(call_of(calls[i]), first + int(i)) << calls[i];
    EXPECT_EQ(call_of(calls.back()), kRotateCalls);
    // The new file's header gives the master counter of the batch that started it.
    int count = 0, master = 0;
    ASSERT_EQ(std::sscanf(lines_of(current)[1].c_str(), "Rot:[Message] : [ %d / %d ]", &count, &master), 2);
    EXPECT_EQ(std::atoi(current.c_str() + 16), master);
}

TEST(LogMaxKB, FailedRenameIsReportedAndTheWriterGoesOnAppending) {
    // A directory of the ".1" name: the rename cannot replace it.
    const ChildRun run = run_child("rotate_blocked", "LogMaxKB,1\r\nUnattended,1\r\n", false, {"Quorvale_Log.Txt.1"});
    const auto lines = lines_of(run.file(kLog));
    int calls = 0, reports = 0;
    for (const auto& l : lines) {
        if (l.rfind("Rot:[Message]", 0) == 0) ++calls;
        if (l.rfind("Unattended:[Message box] Error_Write_file : Error on write file:Quorvale_Log.Txt<0D><0A>Type "
                    "error:rename (",
                    0) == 0)
            ++reports;
    }
    EXPECT_EQ(calls, 30);
    EXPECT_GT(reports, 0);
}

TEST(LogKeys, BadValuesChangeNothing) {
    const ChildRun plain = run_child("calls_without_stop", "", true);
    const ChildRun bad = run_child("calls_without_stop",
                              "DebugOutput,2\r\nLogTime,3\r\nLogMaxKB,0\r\nLogMaxKB,2000001\r\nLogMaxKB,many\r\n", true);
    EXPECT_TRUE(bad.debug_strings.empty());
    EXPECT_EQ(bad.file(kLog), plain.file(kLog));
    EXPECT_EQ(GetFileAttributesA((bad.dir + "\\Quorvale_Log.Txt.1").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
