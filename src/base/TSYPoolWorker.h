#pragma once
// TSYPoolWorker, one operating-system thread of the pool (TSYThreadPoolImpl.h). It is not tied to
// the pool thread (TSYThread) it was started for: when idle it is handed whichever pool thread was
// given a job, runs that job and the next ones the pool has waiting, then waits for the next
// hand-off. A worker that has just finished spins a little before it sleeps, so that a burst of
// small jobs finds it awake and costs no wake-up.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <pthread.h>

class TSYThreadImpl;
class TSYThreadPoolImpl;

class TSYPoolWorker {
public:
    TSYPoolWorker(TSYThreadPoolImpl* pool, uint64_t id) : m_pool(pool), m_id(id) {}
    // Asks the thread to end and waits for it: 3000 ms, then a log line, then on without limit.
    ~TSYPoolWorker();
    TSYPoolWorker(const TSYPoolWorker&) = delete;
    TSYPoolWorker& operator=(const TSYPoolWorker&) = delete;

    // False, logged, when the system refuses the thread.
    bool start(size_t stackSize);
    // Asks the thread to end once it is idle; the destructor waits for it.
    void requestQuit();
    // Gives the idle worker the pool thread whose job it runs next; wakes it only when it sleeps.
    void hand(TSYThreadImpl* thread);

private:
    static void* entry(void* self);
    // The thread handed over, or null when the worker is to end.
    TSYThreadImpl* awaitHandOff();
    void wakeIfAsleep();

    TSYThreadPoolImpl* const m_pool;
    const uint64_t m_id;
    pthread_t m_handle{};
    bool m_started = false;
    std::atomic<TSYThreadImpl*> m_next{nullptr}; // the hand-off, taken by the worker
    std::atomic<bool> m_quit{false};
    std::atomic<uint32_t> m_handed{0}; // raised after each hand-off or quit request: the futex
    std::atomic<bool> m_asleep{false}; // the worker is (about to be) in the futex wait
};
