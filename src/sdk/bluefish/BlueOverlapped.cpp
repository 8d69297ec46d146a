/*
 * Keeps the state of one transfer at a time under a mutex. A transfer's begin wipes the previous
 * result, and its complete stores the byte count and outcome and wakes the waiters. Callers
 * collect both through GetOverlappedResult, which goes to wait.
 */
#include "sdk/bluefish/BlueTypes.h"

void OVERLAPPED::reset()
{
    std::lock_guard lock(mutex_);
    if (!pending_)
        complete_ = false;
}

bool OVERLAPPED::isComplete() const
{
    std::lock_guard lock(mutex_);
    return complete_;
}

void OVERLAPPED::begin()
{
    std::lock_guard lock(mutex_);
    pending_ = true;
    complete_ = false;
    ok_ = false;
    bytes_ = 0;
}

void OVERLAPPED::complete(uint32_t bytes, bool ok)
{
    std::lock_guard lock(mutex_);
    pending_ = false;
    complete_ = true;
    ok_ = ok;
    bytes_ = bytes;
    done_.notify_all();
}

bool OVERLAPPED::wait(uint32_t& bytes, bool block)
{
    std::unique_lock lock(mutex_);
    // With nothing pending this does not block; the test below then gives false if no transfer has
    // completed since the last reset.
    if (block)
        done_.wait(lock, [&] { return !pending_; });
    if (pending_ || !complete_)
        return false;
    bytes = bytes_;
    return ok_;
}

bool GetOverlappedResult(HANDLE driver, OVERLAPPED* overlapped, uint32_t* bytesTransferred, bool wait)
{
    if (!driver || !overlapped)
        return false;
    uint32_t bytes = 0;
    const bool ok = overlapped->wait(bytes, wait);
    if (bytesTransferred)
        *bytesTransferred = bytes;
    return ok;
}
