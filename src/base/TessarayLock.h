#pragma once
// The common interface of the exclusive locks (TessarayCritSec, TessarayMutex,
// TessaraySRWLock). Objects are never deleted through this interface, so it has no virtual
// destructor; its destructor is protected to make that a compile-time rule.
// std::lock_guard<TessarayLock> and std::scoped_lock work on it (lock() / unlock()).

class TessarayLock {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;

protected:
    TessarayLock() = default;
    ~TessarayLock() = default;
    TessarayLock(const TessarayLock&) = delete;
    TessarayLock& operator=(const TessarayLock&) = delete;
};
