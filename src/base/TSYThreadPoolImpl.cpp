#include "base/TSYThreadPoolImpl.h"

#include "base/TSYPoolWorker.h"
#include "base/TessarayDbg.h"

#include <chrono>
#include <mutex>

namespace {

constexpr auto kQuitWait = std::chrono::milliseconds(kPoolThreadQuitWaitMs);

void noJob(void*)
{
}

} // namespace

// One pool thread as its callers see it: the one pending job, guarded by a mutex so that a second
// run() before the job starts replaces it, and whether that job has gone to a worker yet. Its own
// worker, started with it, belongs to the pool (TSYPoolWorker.h).
class TSYThreadImpl final : public TSYThread {
public:
    TSYThreadImpl(TSYThreadPoolImpl* pool, uint64_t id, bool hasWorker) : m_pool(pool), m_id(id), m_hasWorker(hasWorker) {}

    // True when the thread had been given a job (it is no longer busy now).
    bool takeBusy() { return m_busy.exchange(false); }
    bool inFreeList = false; // guarded by the pool lock: a thread is never listed twice
    // The pending job, which a worker is about to run; clears it.
    void takeJob(void*& arg, TSYJobFunction& fn);

    int run(void* arg, TSYJobFunction fn) override;
    uint64_t id() const override { return m_id; }

private:
    std::mutex m_jobLock; // the job fields
    bool m_pending = false; // a job was given and has not been taken by a worker
    void* m_arg = nullptr;
    TSYJobFunction m_fn = nullptr;
    TSYThreadPoolImpl* const m_pool;
    const uint64_t m_id;
    const bool m_hasWorker; // false when no worker could be started with it
    std::atomic<bool> m_busy{false};
};

void TSYThreadImpl::takeJob(void*& arg, TSYJobFunction& fn)
{
    std::lock_guard hold(m_jobLock);
    arg = m_arg;
    fn = m_fn;
    m_arg = nullptr;
    m_fn = nullptr;
    m_pending = false;
}

int TSYThreadImpl::run(void* arg, TSYJobFunction fn)
{
    if (!fn)
        fn = &noJob; // still a job: the thread returns itself to the pool after it
    if (!m_busy.exchange(true))
        m_pool->jobGiven();
    if (!m_hasWorker) {
        // No thread could be started for this pool entry: the job runs here rather than never.
        fn(arg);
        m_pool->release(this);
        return 1;
    }
    bool handOver;
    {
        std::lock_guard hold(m_jobLock);
        m_arg = arg;
        m_fn = fn;
        handOver = !m_pending; // else the job replaces the one a worker is yet to take
        m_pending = true;
    }
    if (handOver)
        m_pool->dispatch(this);
    return 1;
}

// ---------------------------------------------------------------------------------------------

TSYThreadPoolImpl::TSYThreadPoolImpl(uint32_t threadCount)
{
    std::lock_guard hold(m_lock);
    for (uint64_t id = 0; id < threadCount; ++id) {
        auto thread = startThread(id);
        thread->inFreeList = true;
        m_free.push_back(thread.get());
    }
}

TSYThreadPoolImpl::~TSYThreadPoolImpl()
{
    std::map<uint64_t, std::shared_ptr<TSYThreadImpl>> threads;
    std::vector<std::unique_ptr<TSYPoolWorker>> workers;
    {
        std::unique_lock hold(m_lock);
        const auto idle = [this] { return m_busy.load() == 0; };
        if (!m_idle.wait_for(hold, kQuitWait, idle)) {
            // Never free a thread under a running job.
            TSY_LOG("TSYThreadPool: %zu pool threads still run jobs after %u ms; waiting for them before the "
                    "pool is destroyed",
                    m_busy.load(), kPoolThreadQuitWaitMs);
            while (!m_idle.wait_for(hold, kQuitWait, idle))
                TSY_LOG("TSYThreadPool: still waiting for %zu pool threads", m_busy.load());
        }
        const size_t taken = m_all.size() - m_free.size();
        if (taken)
            TSY_LOG("TSYThreadPool: %zu acquired pool threads were never given a job", taken);
        workers.swap(m_workers);
        threads.swap(m_all);
        m_free.clear();
        m_idleWorkers.clear();
    }
    for (auto& worker : workers)
        worker->requestQuit(); // all at once, then each is waited for
    workers.clear();
}

std::shared_ptr<TSYThreadImpl> TSYThreadPoolImpl::startThread(uint64_t id)
{
    auto worker = std::make_unique<TSYPoolWorker>(this, id);
    const bool started = worker->start(kPoolThreadStackSize);
    if (started) {
        m_idleWorkers.reserve(m_workers.size() + 1); // no allocation when a job ends
        m_idleWorkers.push_back(worker.get());
        m_workers.push_back(std::move(worker));
    }
    auto thread = std::make_shared<TSYThreadImpl>(this, id, started);
    m_all.emplace(id, thread);
    return thread;
}

TSYThread* TSYThreadPoolImpl::acquire()
{
    std::lock_guard hold(m_lock);
    if (!m_free.empty()) {
        TSYThread* thread = m_free.front();
        m_free.pop_front();
        static_cast<TSYThreadImpl*>(thread)->inFreeList = false;
        return thread;
    }
    // The new thread's id is the number of threads plus one: with 64 threads, 65.
    return startThread(static_cast<uint64_t>(m_all.size()) + 1).get();
}

void TSYThreadPoolImpl::release(TSYThread* thread)
{
    std::lock_guard hold(m_lock);
    releaseLocked(static_cast<TSYThreadImpl*>(thread));
}

void TSYThreadPoolImpl::dispatch(TSYThreadImpl* thread)
{
    TSYPoolWorker* worker = nullptr;
    {
        std::lock_guard hold(m_lock);
        if (m_idleWorkers.empty()) {
            m_waiting.push_back(thread); // the next worker to finish takes it
            return;
        }
        worker = m_idleWorkers.back();
        m_idleWorkers.pop_back();
    }
    worker->hand(thread);
}

void TSYThreadPoolImpl::serve(TSYThreadImpl* thread, TSYPoolWorker* worker)
{
    while (thread) {
        void* arg;
        TSYJobFunction fn;
        thread->takeJob(arg, fn);
        fn(arg);
        std::lock_guard hold(m_lock);
        // The thread goes back to the free list and the worker to the idle ones in one step, so
        // that an acquired thread never finds every worker busy with threads already free.
        releaseLocked(thread);
        thread = nullptr;
        if (!m_waiting.empty()) {
            thread = m_waiting.front();
            m_waiting.pop_front();
        } else {
            m_idleWorkers.push_back(worker);
        }
    }
}

void TSYThreadPoolImpl::releaseLocked(TSYThreadImpl* impl)
{
    if (!impl->inFreeList) {
        // Listed once, whatever a misbehaving caller does (a second run() after the first job
        // started, a release() by a caller of acquire()).
        impl->inFreeList = true;
        m_free.push_back(impl);
    }
    if (impl->takeBusy() && m_busy.fetch_sub(1) == 1)
        m_idle.notify_all();
}

void TSYThreadPoolImpl::jobGiven()
{
    m_busy.fetch_add(1);
}

size_t TSYThreadPoolImpl::threadCount()
{
    std::lock_guard hold(m_lock);
    return m_all.size();
}

size_t TSYThreadPoolImpl::freeCount()
{
    std::lock_guard hold(m_lock);
    return m_free.size();
}

bool TSYThreadPoolImpl::waitIdle(uint32_t ms)
{
    std::unique_lock hold(m_lock);
    const auto idle = [this] { return m_busy.load() == 0; };
    if (ms == TSY_INFINITE) {
        m_idle.wait(hold, idle);
        return true;
    }
    return m_idle.wait_for(hold, std::chrono::milliseconds(ms), idle);
}
