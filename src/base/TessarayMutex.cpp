#include "base/TessarayMutex.h"

#include <cerrno>

TessarayMutex::TessarayMutex()
{
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0)
        return;
    const bool configured = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE) == 0
        && pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST) == 0;
    m_valid = configured && pthread_mutex_init(&m_mutex, &attr) == 0;
    pthread_mutexattr_destroy(&attr);
}

TessarayMutex::~TessarayMutex()
{
    if (m_valid)
        pthread_mutex_destroy(&m_mutex);
}

void TessarayMutex::lock()
{
    if (m_valid)
        wait();
}

void TessarayMutex::unlock()
{
    if (m_valid)
        pthread_mutex_unlock(&m_mutex);
}

TessarayResult TessarayMutex::wait()
{
    if (!m_valid)
        return TSY_E_MUTEX_NO_HANDLE;
    const int rc = pthread_mutex_lock(&m_mutex);
    if (rc == 0)
        return TSY_OK;
    if (rc == EOWNERDEAD) {
        // The owner died holding it: the mutex is ours now. Make it usable again and report
        // it the way Windows reports an abandoned mutex.
        pthread_mutex_consistent(&m_mutex);
        return TSY_E_MUTEX_WAIT_FAILED;
    }
    return TSY_E_MUTEX_WAIT_FAILED; // every other answer is the time-out code plus one
}

TessarayResult TessarayMutex::release()
{
    if (!m_valid)
        return TSY_E_MUTEX_NO_HANDLE;
    pthread_mutex_unlock(&m_mutex);
    return TSY_OK;
}
