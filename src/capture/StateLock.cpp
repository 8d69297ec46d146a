/*
 * Queues signals raised by the thread holding the lock and runs them after release; other threads'
 * signals run at once.
 */
#include "capture/StateLock.h"

namespace Capture {

void StateLock::lock()
{
    m_lock.lock();
    m_owner.store(std::this_thread::get_id());
}

void StateLock::unlock()
{
    // Taken while still locked, because the next owner may fill m_raised immediately.
    std::vector<std::function<void()>> raised;
    raised.swap(m_raised);
    m_owner.store(std::thread::id());
    m_lock.unlock();
    for (const auto& signal : raised)
        signal();
}

void StateLock::emitWhenFree(std::function<void()> signal)
{
    if (m_owner.load() == std::this_thread::get_id())
        m_raised.push_back(std::move(signal));
    else
        signal();
}

} // namespace Capture
