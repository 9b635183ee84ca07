// Timing helpers of the Windows benchmarks.
#pragma once
#include <windows.h>

#include <algorithm>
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

}  // namespace qvbench
