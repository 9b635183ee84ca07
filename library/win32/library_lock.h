// One process-wide lock around the library: every export and every library window procedure
// that reaches the core holds it. It is recursive, because the library's windows call back into
// it on the same thread while their loop runs, and every wait for a person or for the message
// queue lets go of it, so that a call on another thread never waits for the thread that shows
// a window.
#pragma once

namespace qv::win32 {

void lock_enter();
void lock_leave();
// Lets go of every level this thread holds; returns how many, for lock_reacquire.
int lock_release_all();
void lock_reacquire(int levels);

struct LibraryLock {
    LibraryLock() { lock_enter(); }
    ~LibraryLock() { lock_leave(); }
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;
};

// For the length of a wait: the lock is let go and taken again afterwards.
struct LockReleased {
    LockReleased() : levels(lock_release_all()) {}
    ~LockReleased() { lock_reacquire(levels); }
    LockReleased(const LockReleased&) = delete;
    LockReleased& operator=(const LockReleased&) = delete;
    int levels;
};

}  // namespace qv::win32
