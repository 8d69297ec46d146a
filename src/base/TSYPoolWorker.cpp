#include "base/TSYPoolWorker.h"

#include "base/TSYThreadPoolImpl.h"
#include "base/TessarayDbg.h"
#include "base/TessarayThread.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// How long a worker that has just finished stays awake for the next hand-off. It yields the
// processor between looks, so that on a busy machine the spin gives way to threads with work,
// and sleeps after this, so that an idle pool costs nothing.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(50);

} // namespace

bool TSYPoolWorker::start(size_t stackSize)
{
    pthread_attr_t attr;
    int err = pthread_attr_init(&attr);
    if (err == 0) {
        err = pthread_attr_setstacksize(&attr, stackSize);
        if (err == 0)
            err = pthread_create(&m_handle, &attr, &TSYPoolWorker::entry, this);
        pthread_attr_destroy(&attr);
    }
    if (err == EINVAL) // a stack this small does not fit this process's thread-local storage
        err = pthread_create(&m_handle, nullptr, &TSYPoolWorker::entry, this);
    if (err != 0) {
        TSY_LOG("TSYThreadPool: cannot start pool thread %llu, errno = %d; its jobs run on the caller's thread",
                static_cast<unsigned long long>(m_id), err);
        return false;
    }
    m_started = true;
    return true;
}

TSYPoolWorker::~TSYPoolWorker()
{
    if (!m_started)
        return;
    requestQuit();
    if (!tsyJoinThread(m_handle, kPoolThreadQuitWaitMs, nullptr)) {
        TSY_LOG("TSYThreadPool: pool thread %llu did not end within %u ms; threads are never terminated on "
                "Linux, waiting for it",
                static_cast<unsigned long long>(m_id), kPoolThreadQuitWaitMs);
        while (!tsyJoinThread(m_handle, kPoolThreadQuitWaitMs, nullptr))
            TSY_LOG("TSYThreadPool: still waiting for pool thread %llu", static_cast<unsigned long long>(m_id));
    }
}

void TSYPoolWorker::requestQuit()
{
    m_quit.store(true);
    wakeIfAsleep();
}

void TSYPoolWorker::hand(TSYThreadImpl* thread)
{
    m_next.store(thread);
    wakeIfAsleep();
}

void TSYPoolWorker::wakeIfAsleep()
{
    // Sequentially consistent with the worker's side in awaitHandOff(): either it sees the
    // hand-off before it sleeps, or this sees it asleep and wakes it.
    m_handed.fetch_add(1);
    if (m_asleep.load())
        syscall(SYS_futex, &m_handed, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

void* TSYPoolWorker::entry(void* self)
{
    auto* worker = static_cast<TSYPoolWorker*>(self);
    char name[16];
    std::snprintf(name, sizeof name, "TSYPool %llu", static_cast<unsigned long long>(worker->m_id));
    SetThreadName(name, 0);
    while (TSYThreadImpl* thread = worker->awaitHandOff())
        worker->m_pool->serve(thread, worker);
    return nullptr;
}

TSYThreadImpl* TSYPoolWorker::awaitHandOff()
{
    // The quit wins over a hand-off: the pool asks for it only once no job is left.
    const auto spinEnd = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    while (!m_quit.load() && !m_next.load() && std::chrono::steady_clock::now() < spinEnd)
        sched_yield();
    while (!m_quit.load() && !m_next.load()) {
        // Read before the look: a hand-off after the look has raised it, so the wait returns.
        const uint32_t handed = m_handed.load();
        m_asleep.store(true);
        if (m_quit.load() || m_next.load())
            break;
        syscall(SYS_futex, &m_handed, FUTEX_WAIT_PRIVATE, handed, nullptr, nullptr, 0);
        m_asleep.store(false);
    }
    m_asleep.store(false);
    return m_quit.load() ? nullptr : m_next.exchange(nullptr);
}
