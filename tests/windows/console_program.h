// A console program of the build run to its end with its standard output and error caught in
// files (no pipe to drain while it runs), as a script would run it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "files.h"

namespace qvc {

struct ConsoleRun {
    long exit_code = -1;  // -1: did not start or did not end in time (it is ended then)
    std::string out;      // standard output, as written
    std::string err;      // standard error
    std::string failure;  // why it did not start
};

using qvf::bin_dir;

// Runs exe with the arguments (each quoted) in the working directory dir.
inline ConsoleRun run_console(const std::string& exe, const std::vector<std::string>& args, const std::string& dir,
                              DWORD timeout_ms = 120000) {
    ConsoleRun run;
    char temp[MAX_PATH] = {};
    GetFullPathNameA(".", MAX_PATH, temp, nullptr);
    // A name of its own for every run: a handle the child's console keeps a moment longer
    // must not stand in the next run's way.
    static int runs = 0;
    const std::string n = std::to_string(++runs);
    const std::string out_name = std::string(temp) + "\\console_out_" + n + ".txt";
    const std::string err_name = std::string(temp) + "\\console_err_" + n + ".txt";
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE out = CreateFileA(out_name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE err = CreateFileA(err_name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string cmd = "\"" + exe + "\"";
    for (const std::string& a : args) cmd += " \"" + a + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    const bool started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        dir.empty() ? nullptr : dir.c_str(), &si, &pi);
    if (!started) run.failure = "cannot start " + cmd + " (error " + std::to_string(GetLastError()) + ")";
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    if (started) {
        if (WaitForSingleObject(pi.hProcess, timeout_ms) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(pi.hProcess, &code);
            run.exit_code = long(code);
        } else {
            TerminateProcess(pi.hProcess, 9);
            WaitForSingleObject(pi.hProcess, 5000);
        }
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    run.out = qvf::read_file(out_name);
    run.err = qvf::read_file(err_name);
    return run;
}

}  // namespace qvc
