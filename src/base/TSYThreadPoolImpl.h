#pragma once
// TSYThreadPoolImpl, the pool of pre-started worker threads.
//
// Construction with a count starts threads with ids 0 to count - 1 (in that order, each appended
// to the free list). When acquire() finds no free thread it starts a new one whose id is the
// number of threads plus one (with 64 threads the first extra one is 65, then 66, ...); it joins
// the free list when its first job ends. The pool never shrinks.
//
// Destroying the pool while jobs run waits for the busy threads (those given a job by run() that
// has not ended) before anything is freed, so no job is left running on freed memory: 3000 ms,
// then a log line, then on without limit with a line every 3000 ms. Threads are never terminated
// by force, since that could leave locks held and state half-written. Threads taken by acquire()
// but never given a job are logged and ended with the others.
//
// Each thread brings one worker (TSYPoolWorker.h), the operating-system thread, but a job runs on
// whichever worker is idle: the one that finished last first, as it is likely still awake, and a
// worker that finishes a job takes the next job that found no worker idle before it sleeps. As
// there are as many workers as threads, a job given to an acquired thread still starts at once,
// whatever the other jobs wait for.

#include "base/TSYThreadPool.h"
#include "base/TessarayEvent.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Pool threads have a stack of 1 MiB. The 64 KiB given at a thread's creation on Windows is what
// is committed at first, and the stack grows from there up to the program's reserve of 1 MiB;
// here the size given is the stack's limit, and coders that code on the calling thread (libx264
// where it may use one processor only) need more than 64 KiB.
constexpr size_t kPoolThreadStackSize = 0x100000;
// How long the pool waits for a thread (or its busy threads) before it logs and waits on.
constexpr uint32_t kPoolThreadQuitWaitMs = 3000;

class TSYPoolWorker;
class TSYThreadImpl;

class TSYThreadPoolImpl final : public TSYThreadPool {
public:
    explicit TSYThreadPoolImpl(uint32_t threadCount);
    ~TSYThreadPoolImpl();

    TSYThread* acquire() override;
    void release(TSYThread* thread) override;
    int32_t reserved() override { return 0; }

    // Diagnostics and tests.
    size_t threadCount();
    size_t freeCount();
    // Waits until no thread runs a job (every job given by run() has ended and its thread is back
    // on the free list): true, or false after `ms` (TSY_INFINITE: no limit).
    bool waitIdle(uint32_t ms);

private:
    friend class TSYThreadImpl;
    friend class TSYPoolWorker;
    void jobGiven(); // a thread was given a job by run()
    void dispatch(TSYThreadImpl* thread); // its job goes to an idle worker, or waits for one
    // On `worker`: runs the job of `thread`, then those that found no worker idle meanwhile.
    void serve(TSYThreadImpl* thread, TSYPoolWorker* worker);
    void releaseLocked(TSYThreadImpl* thread);

    std::shared_ptr<TSYThreadImpl> startThread(uint64_t id);

    std::deque<TSYThread*> m_free; // in the order the threads became free (no allocation a job)
    std::map<uint64_t, std::shared_ptr<TSYThreadImpl>> m_all;  // owns the threads
    std::vector<std::unique_ptr<TSYPoolWorker>> m_workers;    // one a thread that could start one
    std::vector<TSYPoolWorker*> m_idleWorkers; // the last to finish on top; room for every worker
    std::deque<TSYThreadImpl*> m_waiting; // given a job while no worker was idle, in that order
    std::mutex m_lock; // guards all five, and m_busy's waits; never taken twice by one thread
    std::condition_variable m_idle;
    std::atomic<size_t> m_busy{0}; // threads given a job that has not ended; lowered under m_lock
};
