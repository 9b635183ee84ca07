// The process-wide recursive lock of the library.
#include "win32/library_lock.h"

#include <windows.h>

#include <atomic>
#include <mutex>

namespace qv::win32 {

namespace {
std::mutex g_mutex;
// Only the holding thread can find its own id here, because it stores the id after locking and
// clears it before unlocking. Relaxed order is therefore enough for this test.
std::atomic<DWORD> g_owner{0};
int g_depth = 0;  // touched only by the owner
}  // namespace

void lock_enter() {
    const DWORD me = GetCurrentThreadId();
    if (g_owner.load(std::memory_order_relaxed) == me) {
        ++g_depth;
        return;
    }
    g_mutex.lock();
    g_owner.store(me, std::memory_order_relaxed);
    g_depth = 1;
}

void lock_leave() {
    // A thread that does not hold the lock leaves it untouched.
    if (g_owner.load(std::memory_order_relaxed) != GetCurrentThreadId()) return;
    if (--g_depth == 0) {
        g_owner.store(0, std::memory_order_relaxed);
        g_mutex.unlock();
    }
}

int lock_release_all() {
    // A non-owner gets 0 here, and lock_reacquire(0) then takes nothing.
    if (g_owner.load(std::memory_order_relaxed) != GetCurrentThreadId()) return 0;
    const int levels = g_depth;
    g_depth = 0;
    g_owner.store(0, std::memory_order_relaxed);
    g_mutex.unlock();
    return levels;
}

void lock_reacquire(int levels) {
    if (levels <= 0) return;
    g_mutex.lock();
    g_owner.store(GetCurrentThreadId(), std::memory_order_relaxed);
    // This brings back the depth counted by lock_release_all.
    g_depth = levels;
}

}  // namespace qv::win32
