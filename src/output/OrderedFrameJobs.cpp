/*
 * Numbers each frame at submission and moves it through a pool job into a map keyed by that
 * number, from which only an unbroken run is handed out. Both submit and finish dispatch, so a job
 * starts whether the free slot or the waiting frame came last. Jobs read the work function without
 * the lock, which holds because start and stop drain first.
 */
#include "output/OrderedFrameJobs.h"

#include "base/TSYThreadPool.h"
#include "buffers/TessarayFrame.h"

#include <algorithm>

// One frame on one slot, from dispatch to its return into the finished frames.
struct OrderedFrameJobs::Job {
    OrderedFrameJobs* owner;
    uint64_t sequence;
    FramePtr frame;
    uint32_t slot;
};

OrderedFrameJobs::OrderedFrameJobs(TSYThreadPool& pool, TessarayEvent& done) : m_pool(pool), m_done(done) {}

OrderedFrameJobs::~OrderedFrameJobs()
{
    stop();
}

void OrderedFrameJobs::start(uint32_t slotCount, Work work)
{
    stop();
    std::lock_guard hold(m_lock);
    m_work = std::move(work);
    // With no slot at all, a submitted picture would never be dispatched and would hold back those
    // behind it.
    const uint32_t count = std::max(slotCount, uint32_t(1));
    // Stored in descending order because slots are taken from the back: for three, 2, 1, 0 is
    // stored and slot 0 goes first.
    for (uint32_t slot = 0; slot < count; ++slot)
        m_freeSlots.push_back(count - 1 - slot);
}

std::vector<OrderedFrameJobs::FramePtr> OrderedFrameJobs::drain()
{
    std::unique_lock hold(m_lock);
    // Emptied before the wait, so that a job ending meanwhile finds nothing more to start.
    for (auto& [sequence, frame] : m_waiting)
        m_finished.emplace(sequence, std::move(frame));
    m_waiting.clear();
    m_idle.wait(hold, [this] { return m_running == 0; });
    std::vector<FramePtr> frames;
    for (auto& entry : m_finished)
        frames.push_back(std::move(entry.second));
    m_finished.clear();
    // Both counters restart together; otherwise takeFinished would look for a number that never
    // comes.
    m_nextSubmit = m_nextOut = 0;
    return frames;
}

void OrderedFrameJobs::stop()
{
    drain();
    std::lock_guard hold(m_lock);
    m_freeSlots.clear();
    m_work = nullptr;
}

bool OrderedFrameJobs::submit(FramePtr frame)
{
    if (!active())
        return false;
    std::lock_guard hold(m_lock);
    const uint64_t sequence = m_nextSubmit++;
    if (frame->videoBuffer() && frame->videoBuffer()->data())
        m_waiting.emplace_back(sequence, std::move(frame));
    else
        m_finished.emplace(sequence, std::move(frame));
    dispatchLocked();
    return true;
}

std::vector<OrderedFrameJobs::FramePtr> OrderedFrameJobs::takeFinished()
{
    std::vector<FramePtr> ready;
    std::lock_guard hold(m_lock);
    // If 1 and 2 are finished while 0 still runs, nothing is returned; once 0 is back, one call
    // returns all three.
    for (auto next = m_finished.find(m_nextOut); next != m_finished.end(); next = m_finished.find(m_nextOut)) {
        ready.push_back(std::move(next->second));
        m_finished.erase(next);
        ++m_nextOut;
    }
    return ready;
}

void OrderedFrameJobs::dispatchLocked()
{
    while (!m_freeSlots.empty() && !m_waiting.empty()) {
        auto* job = new Job{this, m_waiting.front().first, std::move(m_waiting.front().second), m_freeSlots.back()};
        m_waiting.pop_front();
        m_freeSlots.pop_back();
        ++m_running;
        // Called with the lock held, so the pool must not run the job in place: finish takes the
        // same lock.
        m_pool.acquire()->run(job, &OrderedFrameJobs::runJob);
    }
}

void OrderedFrameJobs::runJob(void* arg)
{
    std::unique_ptr<Job> job(static_cast<Job*>(arg));
    // The work is only replaced once no job runs.
    job->frame = job->owner->m_work(std::move(job->frame), job->slot);
    job->owner->finish(*job);
}

void OrderedFrameJobs::finish(Job& job)
{
    std::unique_lock hold(m_lock);
    m_finished.emplace(job.sequence, std::move(job.frame));
    m_freeSlots.push_back(job.slot);
    dispatchLocked();
    // The event is set before the job counts as ended, so the owner (who waits for the count
    // before it goes) still exists when it is set.
    m_done.set();
    --m_running;
    m_idle.notify_all();
}
