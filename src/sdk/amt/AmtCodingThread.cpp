#include "sdk/amt/AmtCodingThread.h"

#include "base/TessarayDbg.h"

AmtCodingThread::AmtCodingThread()
{
    if (m_thread.createWithCallback(&AmtCodingThread::entry, this, "AmtCoder") < 0)
        TSY_LOG("AMT: no thread could be started for a coder; its stream is not made");
}

AmtCodingThread::~AmtCodingThread()
{
    {
        std::lock_guard hold(m_lock);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.wait(TSY_INFINITE, nullptr);
}

int32_t AmtCodingThread::run(const std::function<int32_t()>& job, int32_t unrun)
{
    if (!started())
        return unrun;
    std::unique_lock hold(m_lock);
    m_changed.wait(hold, [this] { return !m_job; });
    m_job = &job;
    m_answered = false;
    m_changed.notify_all();
    m_changed.wait(hold, [this] { return m_answered; });
    m_job = nullptr;
    m_answered = false;
    const int32_t answer = m_answer;
    m_changed.notify_all();
    return answer;
}

uint32_t AmtCodingThread::entry(void* self, TessarayThread*)
{
    static_cast<AmtCodingThread*>(self)->loop();
    return 0;
}

void AmtCodingThread::loop()
{
    std::unique_lock hold(m_lock);
    for (;;) {
        m_changed.wait(hold, [this] { return m_quit || (m_job && !m_answered); });
        if (m_quit)
            return;
        const std::function<int32_t()>& job = *m_job;
        hold.unlock();
        const int32_t answer = job();
        hold.lock();
        m_answer = answer;
        m_answered = true;
        m_changed.notify_all();
    }
}
