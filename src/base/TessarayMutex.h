#pragma once
// TessarayMutex, one unnamed mutex created not owned. On Linux it is a robust
// recursive pthread mutex: when its owner thread ends without releasing it, the next wait()
// takes it, makes it consistent again and reports TSY_E_MUTEX_WAIT_FAILED (Windows' abandoned
// mutex); the caller then owns it and releases it as usual.

#include "base/TessarayLock.h"
#include "base/TessarayResult.h"

#include <pthread.h>

class TessarayMutex : public TessarayLock {
public:
    TessarayMutex();
    // Waits without time limit when the mutex has a handle; does nothing otherwise.
    void lock() override;
    // Releases the mutex when it has a handle.
    void unlock() override;
    virtual ~TessarayMutex();

    // 0 when the mutex is owned; TSY_E_MUTEX_WAIT_FAILED when it was taken from a dead owner
    // (the caller owns it all the same) or the wait failed otherwise; TSY_E_MUTEX_NO_HANDLE.
    TessarayResult wait();
    // 0, or TSY_E_MUTEX_NO_HANDLE. The system call's own result is not checked.
    TessarayResult release();

    bool hasHandle() const { return m_valid; }

private:
    pthread_mutex_t m_mutex;
    bool m_valid = false; // the "handle": false when the mutex could not be created
};
