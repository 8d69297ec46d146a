/*
 * Keeps jobs in order by letting one pool thread at a time drain the deque. push borrows a thread
 * only when m_running is false, and sets the flag under the lock so that a second push cannot
 * start another.
 */
#include "capture/CaptureStateJobQueue.h"

#include "base/TSYThreadPool.h"

namespace Capture {

bool StateJobQueue::push(Job job, TSYThreadPool& pool)
{
    {
        std::lock_guard hold(m_lock);
        if (m_jobs.size() >= m_limit)
            return false;
        m_jobs.push_back(std::move(job));
        if (m_running)
            return true;
        m_running = true;
    }
    pool.acquire()->run(this, &StateJobQueue::entry);
    return true;
}

void StateJobQueue::waitIdle()
{
    std::unique_lock hold(m_lock);
    m_idle.wait(hold, [this] { return !m_running; });
}

bool StateJobQueue::isIdle()
{
    std::lock_guard hold(m_lock);
    return !m_running;
}

void StateJobQueue::entry(void* self)
{
    static_cast<StateJobQueue*>(self)->runJobs();
}

void StateJobQueue::runJobs()
{
    for (;;) {
        Job job;
        {
            std::lock_guard hold(m_lock);
            if (m_jobs.empty()) {
                // Cleared under the same lock as the empty test, so a job pushed at this moment is
                // either seen here or starts a new thread.
                m_running = false;
                m_idle.notify_all();
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs without the lock, so push does not wait for a job in work.
        job();
    }
}

} // namespace Capture
