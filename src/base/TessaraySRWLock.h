#pragma once
// TessaraySRWLock, one slim reader/writer lock (a std::shared_mutex).
// Not re-entrant. No virtual destructor (the class is final, so it is never deleted through a
// base); the destructor releases nothing.

#include "base/TessarayLock.h"

#include <shared_mutex>

class TessaraySRWLock final : public TessarayLock {
public:
    TessaraySRWLock() = default;
    ~TessaraySRWLock() = default;

    void lock() override { m_lock.lock(); }     // exclusive hold
    void unlock() override { m_lock.unlock(); } // releases the exclusive hold
    void lockShared() { m_lock.lock_shared(); }
    void unlockShared() { m_lock.unlock_shared(); }

private:
    std::shared_mutex m_lock;
};
