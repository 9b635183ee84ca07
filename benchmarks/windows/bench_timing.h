// Timing helpers of the Windows benchmarks, and their measuring child processes.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace qvbench {

// Microseconds from the performance counter.
inline double now_us() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1e6 / double(f.QuadPart);
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// A benchmark that measures in fresh processes starts this program again; the child finds the
// name of a shared result in the environment variable `variable`, measures and leaves its T
// there. The child's side: where to leave the result, or null in the benchmark's own process.
template <class T>
T* child_result(const char* variable) {
    char name[128];
    if (!GetEnvironmentVariableA(variable, name, sizeof name)) return nullptr;
    HANDLE map = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
    void* view = map ? MapViewOfFile(map, FILE_MAP_WRITE, 0, 0, sizeof(T)) : nullptr;
    if (!view) ExitProcess(2);
    return static_cast<T*>(view);
}

// The benchmark's side: runs the child in `dir` (null: this directory) with `result` as the
// shared result's first value, and takes back what the child left; false when it could not run.
template <class T>
bool run_measuring_child(const char* variable, const char* dir, T& result) {
    const std::string name = std::string(variable) + std::to_string(GetCurrentProcessId());
    HANDLE map = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(T), name.c_str());
    if (!map) return false;
    bool ran = false;
    if (void* view = MapViewOfFile(map, FILE_MAP_WRITE, 0, 0, sizeof(T))) {
        std::memcpy(view, &result, sizeof result);
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        SetEnvironmentVariableA(variable, name.c_str());
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        std::string command = std::string("\"") + self + "\"";
        if (CreateProcessA(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir, &si, &pi)) {
            if (WaitForSingleObject(pi.hProcess, 300000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 9);
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
            std::memcpy(&result, view, sizeof result);
            ran = true;
        }
        SetEnvironmentVariableA(variable, nullptr);
        UnmapViewOfFile(view);
    }
    CloseHandle(map);
    return ran;
}

}  // namespace qvbench
