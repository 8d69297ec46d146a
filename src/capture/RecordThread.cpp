#include "capture/RecordThread.h"

#include "base/LoggedWait.h"
#include "base/TessarayDbg.h"
#include "base/TessarayEventWait.h"

namespace Capture {

RecordThread::RecordThread(std::string name, Client& client) : m_name(std::move(name)), m_client(client) {}

RecordThread::~RecordThread()
{
    stop();
}

TessarayResult RecordThread::start()
{
    std::lock_guard control(m_controlLock);
    {
        std::lock_guard hold(m_jobLock);
        if (m_running)
            return TSY_E_FAIL;
        m_running = true;
    }
    return launch();
}

TessarayResult RecordThread::launch()
{
    if (m_thread)
        m_thread.join(); // it has left its loop: only its return is left
    m_quit = false;
    // A stop requested while no thread ran was meant for the take that had ended: it must not
    // stop the one this thread starts.
    m_events[kStop].reset();
    m_thread = startNamedThread(m_name.c_str(), &RecordThread::entry, this, nullptr);
    if (m_thread)
        return TSY_OK;
    TSY_LOG("%s cannot start the record thread", m_name.c_str());
    std::lock_guard hold(m_jobLock);
    m_running = false;
    return TSY_E_FAIL;
}

void RecordThread::stop()
{
    std::lock_guard control(m_controlLock);
    if (!m_thread)
        return;
    m_ending = true;
    m_events[kStop].set();
    // The thread runs on this object: it is waited for however long an encoder takes to close,
    // with the wait in the log.
    loggedJoin(m_name.c_str(), "the record thread to end", m_thread);
    m_ending = false;
    m_events[kStop].reset(); // a stop for a thread that had already ended must not stop the next
}

bool RecordThread::isRunning() const
{
    std::lock_guard hold(m_jobLock);
    return m_running;
}

size_t RecordThread::pendingJobs() const
{
    std::lock_guard hold(m_jobLock);
    return m_jobs.size();
}

void RecordThread::postJob(std::shared_ptr<RecFrame> frame)
{
    bool start = false;
    {
        std::lock_guard hold(m_jobLock);
        m_jobs.push_back(std::move(frame));
        start = !m_running;
        m_running = true;
    }
    m_events[kJobs].set();
    if (start) {
        std::lock_guard control(m_controlLock);
        launch();
    }
}

void RecordThread::postDiskEvent(const DiskEvent& event)
{
    {
        std::lock_guard hold(m_diskLock);
        m_diskEvents.push_back(event);
    }
    m_events[kDiskEvents].set();
}

void RecordThread::postRecError(const RecError& error)
{
    {
        std::lock_guard hold(m_errorLock);
        m_errors.push_back(error);
    }
    m_events[kRecErrors].set();
}

void RecordThread::postClosedEncoder(const ClosedEncoder& closed)
{
    {
        std::lock_guard hold(m_closedLock);
        m_closed.push_back(closed);
    }
    m_events[kEncoderClosed].set();
}

void RecordThread::endTakeWhenClosed()
{
    if (!m_client.allEncodersClosed())
        return;
    quit();
    m_client.notifyRecordStopped();
}

uint32_t RecordThread::entry(void* self)
{
    static_cast<RecordThread*>(self)->run();
    return 0;
}

void RecordThread::run()
{
    TessarayEvent* events[kEventCount];
    for (size_t i = 0; i < kEventCount; ++i)
        events[i] = &m_events[i];
    for (;;) {
        const TessarayResult signalled = waitForAnyEvent(events, TSY_INFINITE);
        if (signalled >= 0 && size_t(signalled) < kEventCount) {
            handle(size_t(signalled));
            // Later events are looked at in the same pass, so that low ones cannot starve them.
            for (size_t later = size_t(signalled) + 1; later < kEventCount; ++later) {
                if (m_events[later].wait(0) == TSY_OK)
                    handle(later);
            }
        } else {
            TSY_LOG("%s record thread wait failed", m_name.c_str());
        }
        if (!m_quit)
            continue;
        std::lock_guard hold(m_jobLock);
        if (m_jobs.empty() || m_ending) {
            m_running = false;
            return;
        }
        m_quit = false; // the next take's first frame came before the thread ended
    }
}

void RecordThread::handle(size_t event)
{
    switch (event) {
    case kStop:
        drainJobs();
        m_client.stopEncoders();
        if (m_client.allEncodersClosed())
            quit();
        break;
    case kJobs:
        drainJobs();
        break;
    case kDiskEvents:
        // Frames recorded before the notice go to the files they were recorded for: a
        // rollover starts at the frame that carried the notice, not before it.
        drainJobs();
        m_client.handleDiskEvents(takeAll(m_diskLock, m_diskEvents));
        break;
    case kRecErrors:
        m_client.handleRecErrors(takeAll(m_errorLock, m_errors));
        break;
    case kEncoderClosed:
        m_client.handleClosedEncoders(takeAll(m_closedLock, m_closed));
        endTakeWhenClosed();
        break;
    default:
        break;
    }
}

void RecordThread::drainJobs()
{
    std::deque<std::shared_ptr<RecFrame>> jobs;
    {
        std::lock_guard hold(m_jobLock);
        jobs.swap(m_jobs);
    }
    for (const auto& frame : jobs)
        m_client.handleRecordJob(frame);
}

template <typename T> std::vector<T> RecordThread::takeAll(std::mutex& lock, std::deque<T>& queue)
{
    std::lock_guard hold(lock);
    std::vector<T> taken(queue.begin(), queue.end());
    queue.clear();
    return taken;
}

} // namespace Capture
