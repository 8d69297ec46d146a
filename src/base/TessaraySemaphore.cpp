#include "base/TessaraySemaphore.h"

#include "base/TessarayEvent.h"

#include <chrono>

TessaraySemaphore::TessaraySemaphore(int32_t initialCount, int32_t maximumCount)
    : m_valid(maximumCount > 0 && initialCount >= 0 && initialCount <= maximumCount),
      m_maximum(maximumCount),
      m_count(m_valid ? initialCount : 0)
{
}

TessaraySemaphore::~TessaraySemaphore() = default;

TessarayResult TessaraySemaphore::wait(uint32_t ms)
{
    if (!m_valid)
        return TSY_E_SEMAPHORE_NO_HANDLE;
    std::unique_lock hold(m_mutex);
    const auto available = [this] { return m_count > 0; };
    if (ms == TSY_INFINITE) {
        m_available.wait(hold, available);
    } else if (!m_available.wait_for(hold, std::chrono::milliseconds(ms), available)) {
        return TSY_E_SEMAPHORE_TIMEOUT;
    }
    --m_count;
    return TSY_OK;
}

TessarayResult TessaraySemaphore::release(int32_t count, int32_t* previousCountOut)
{
    if (!m_valid || count < 1)
        return TSY_E_SEMAPHORE_NO_HANDLE;
    // Notified under the lock: a waiter that takes the count may destroy the semaphore as soon
    // as its wait returns, which it cannot do before this lock is released.
    std::lock_guard hold(m_mutex);
    if (count > m_maximum - m_count)
        return TSY_E_SEMAPHORE_NO_HANDLE;
    if (previousCountOut)
        *previousCountOut = m_count;
    m_count += count;
    if (count == 1)
        m_available.notify_one();
    else
        m_available.notify_all();
    return TSY_OK;
}
