#pragma once
// Per-frame picture work on pool jobs, with the frames coming back in the order they were
// submitted, whatever order their jobs end in. Up to a slot count of jobs run at once, each on its own
// slot (the work may keep per-slot state, such as one LUT instance a slot); each job that ends
// starts the next waiting frame on its slot, so no frame waits for a later submission, and every
// end signals `done` once its frame is back. A frame without a picture passes through in its turn.
//
// The owner submits and takes frames on one thread; jobs run on the pool. drain(), stop() and the
// destructor wait for the jobs still running (each is one picture's work).

#include "base/TessarayEvent.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class TSYThreadPool;
class TessarayFrame;

class OrderedFrameJobs {
public:
    using FramePtr = std::shared_ptr<TessarayFrame>;
    // The frame that goes on in place of `frame`, worked on `slot` (0 to the slot count - 1).
    using Work = std::function<FramePtr(FramePtr frame, uint32_t slot)>;

    OrderedFrameJobs(TSYThreadPool& pool, TessarayEvent& done);
    ~OrderedFrameJobs();
    OrderedFrameJobs(const OrderedFrameJobs&) = delete;
    OrderedFrameJobs& operator=(const OrderedFrameJobs&) = delete;

    // Takes frames from now on, `slotCount` (at least one) at a time through `work`.
    void start(uint32_t slotCount, Work work);
    bool active() const { return bool(m_work); }
    // Waits for the running jobs and hands back every frame not yet taken, in submission order
    // (those that did not reach a job unchanged). The stage stays active.
    std::vector<FramePtr> drain();
    // Drops the frames not yet taken and takes no more.
    void stop();

    // Queues a frame; false while inactive.
    bool submit(FramePtr frame);
    // The frames whose turn has come, oldest first.
    std::vector<FramePtr> takeFinished();

private:
    struct Job;
    static void runJob(void* arg);
    void dispatchLocked();
    void finish(Job& job);

    TSYThreadPool& m_pool;
    TessarayEvent& m_done;
    Work m_work;

    std::mutex m_lock;
    std::condition_variable m_idle;
    std::vector<uint32_t> m_freeSlots;
    std::deque<std::pair<uint64_t, FramePtr>> m_waiting;
    std::map<uint64_t, FramePtr> m_finished;
    uint64_t m_nextSubmit = 0;
    uint64_t m_nextOut = 0;
    uint32_t m_running = 0;
};
