#include "input/SignalledWorker.h"

#include "base/TessarayEventWait.h"

SignalledWorker::~SignalledWorker() { quit(); }

bool SignalledWorker::launch(const char* name, std::function<void()> job)
{
    if (m_thread.valid())
        return false;
    m_job = std::move(job);
    m_start.reset();
    m_done.reset();
    m_quit.reset();
    m_thread = startNamedThread(name, &SignalledWorker::loop, this, nullptr);
    return m_thread.valid();
}

void SignalledWorker::quit()
{
    if (!m_thread.valid())
        return;
    m_quit.set();
    m_thread.join();
}

uint32_t SignalledWorker::loop(void* self)
{
    auto* worker = static_cast<SignalledWorker*>(self);
    // The start event comes first, so a start set together with the quit still runs its job.
    while (waitForAnyEvent({&worker->m_start, &worker->m_quit}, TSY_INFINITE) == 0) {
        worker->m_job();
        worker->m_done.set();
    }
    return 0;
}
