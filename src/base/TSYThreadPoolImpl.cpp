#include "base/TSYThreadPoolImpl.h"

#include "base/TessarayDbg.h"
#include "base/TessarayThread.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <linux/futex.h>
#include <mutex>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// g++ tells a sanitizer build by these macros, clang only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TSY_POOL_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(TSY_POOL_SANITIZED)
// Sanitizer builds only: their runtimes keep large per-thread state and enlarge stack frames
// (AddressSanitizer's red zones), so 64 KiB is too small there; pool threads get 1 MiB instead.
constexpr size_t kPoolStack = 0x100000;
#else
constexpr size_t kPoolStack = kPoolThreadStackSize;
#endif

constexpr auto kQuitWait = std::chrono::milliseconds(kPoolThreadQuitWaitMs);

void noJob(void*)
{
}

} // namespace

// One pool thread: the one pending job and the quit request, guarded by one mutex, and a count of
// the times it was handed something, which the thread sleeps on while it is unchanged. A bare
// futex on the count spares a burst of jobs a condition variable's own bookkeeping: one wake-up
// a job, no descriptors.
class TSYThreadImpl final : public TSYThread {
public:
    TSYThreadImpl(TSYThreadPoolImpl* pool, uint64_t id) : m_pool(pool), m_id(id) {}
    ~TSYThreadImpl();

    bool start();
    void requestQuit();
    // True when the thread had been given a job (it is no longer busy now).
    bool takeBusy() { return m_busy.exchange(false); }
    bool inFreeList = false; // guarded by the pool lock: a thread is never listed twice

    int run(void* arg, TSYJobFunction fn) override;
    uint64_t id() const override { return m_id; }

private:
    static void* entry(void* self);
    void body();
    void wake(); // after a change of the job fields or the quit request

    pthread_t m_handle{};
    bool m_started = false;
    std::mutex m_jobLock; // the job fields and the quit request: written by run(), taken by the thread
    std::atomic<uint32_t> m_handed{0}; // raised after each change of the fields above
    bool m_quit = false;
    void* m_arg = nullptr;
    TSYJobFunction m_fn = nullptr;
    TSYThreadPoolImpl* const m_pool;
    const uint64_t m_id;
    std::atomic<bool> m_busy{false};
};

bool TSYThreadImpl::start()
{
    pthread_attr_t attr;
    int err = pthread_attr_init(&attr);
    if (err == 0) {
        err = pthread_attr_setstacksize(&attr, kPoolStack);
        if (err == 0)
            err = pthread_create(&m_handle, &attr, &TSYThreadImpl::entry, this);
        pthread_attr_destroy(&attr);
    }
    if (err == EINVAL) // a stack this small does not fit this process's thread-local storage
        err = pthread_create(&m_handle, nullptr, &TSYThreadImpl::entry, this);
    if (err != 0) {
        TSY_LOG("TSYThreadPool: cannot start pool thread %llu, errno = %d; its jobs run on the caller's thread",
                static_cast<unsigned long long>(m_id), err);
        return false;
    }
    m_started = true;
    return true;
}

void TSYThreadImpl::requestQuit()
{
    {
        std::lock_guard hold(m_jobLock);
        m_quit = true;
    }
    wake();
}

void TSYThreadImpl::wake()
{
    m_handed.fetch_add(1, std::memory_order_release);
    syscall(SYS_futex, &m_handed, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

TSYThreadImpl::~TSYThreadImpl()
{
    requestQuit();
    if (!m_started)
        return;
    if (!tsyJoinThread(m_handle, kPoolThreadQuitWaitMs, nullptr)) {
        TSY_LOG("TSYThreadPool: pool thread %llu did not end within %u ms; threads are never terminated on "
                "Linux, waiting for it",
                static_cast<unsigned long long>(m_id), kPoolThreadQuitWaitMs);
        while (!tsyJoinThread(m_handle, kPoolThreadQuitWaitMs, nullptr))
            TSY_LOG("TSYThreadPool: still waiting for pool thread %llu", static_cast<unsigned long long>(m_id));
    }
}

void* TSYThreadImpl::entry(void* self)
{
    auto* thread = static_cast<TSYThreadImpl*>(self);
    char name[16];
    std::snprintf(name, sizeof name, "TSYPool %llu", static_cast<unsigned long long>(thread->m_id));
    SetThreadName(name, 0);
    thread->body();
    return nullptr;
}

void TSYThreadImpl::body()
{
    for (;;) {
        // Read before the fields: a job handed after they were looked at has changed it.
        const uint32_t handed = m_handed.load(std::memory_order_acquire);
        void* arg;
        TSYJobFunction fn;
        {
            std::lock_guard hold(m_jobLock);
            if (m_quit) { // the quit wins over a pending job
                m_arg = nullptr;
                m_fn = nullptr;
                return;
            }
            arg = m_arg;
            fn = m_fn;
            m_arg = nullptr;
            m_fn = nullptr;
        }
        if (!fn) {
            // Returns at once when the count has moved on since it was read.
            syscall(SYS_futex, &m_handed, FUTEX_WAIT_PRIVATE, handed, nullptr, nullptr, 0);
            continue;
        }
        fn(arg);
        m_pool->release(this);
    }
}

int TSYThreadImpl::run(void* arg, TSYJobFunction fn)
{
    if (!fn)
        fn = &noJob; // still a job: the thread returns itself to the pool after it
    if (!m_busy.exchange(true))
        m_pool->jobGiven();
    if (!m_started) {
        // No thread could be started for this pool entry: the job runs here rather than never.
        fn(arg);
        m_pool->release(this);
        return 1;
    }
    {
        std::lock_guard hold(m_jobLock);
        m_arg = arg;
        m_fn = fn;
    }
    wake();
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
        threads.swap(m_all);
        m_free.clear();
    }
    for (auto& [id, thread] : threads)
        thread->requestQuit(); // all at once, then each is waited for
    threads.clear();
}

std::shared_ptr<TSYThreadImpl> TSYThreadPoolImpl::startThread(uint64_t id)
{
    auto thread = std::make_shared<TSYThreadImpl>(this, id);
    thread->start();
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
    auto* impl = static_cast<TSYThreadImpl*>(thread);
    std::lock_guard hold(m_lock);
    if (!impl->inFreeList) {
        // Listed once, whatever a misbehaving caller does (a second run() after the first job
        // started, a release() by a caller of acquire()).
        impl->inFreeList = true;
        m_free.push_back(thread);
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
