#pragma once
// The frame jobs of one channel, run one at a time in the order the frames arrived, on threads
// of the process-wide pool: while jobs are queued, one pool thread runs them all, then returns
// to the pool. Channels have a queue each and run in parallel. The queue is bounded: a job
// beyond the limit is refused, and its frame is reported dropped by the caller.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

class TSYThreadPool;

namespace Capture {

class StateJobQueue {
public:
    using Job = std::function<void()>;

    explicit StateJobQueue(size_t limit) : m_limit(limit) {}
    // Waits until the queued jobs have run.
    ~StateJobQueue() { waitIdle(); }
    StateJobQueue(const StateJobQueue&) = delete;
    StateJobQueue& operator=(const StateJobQueue&) = delete;

    // False when `limit` jobs are waiting already: the job is not queued.
    bool push(Job job, TSYThreadPool& pool);
    void waitIdle();
    // No job is queued or running.
    bool isIdle();

private:
    static void entry(void* self);
    void runJobs();

    const size_t m_limit;
    std::mutex m_lock;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_running = false; // a pool thread runs the jobs
};

} // namespace Capture
