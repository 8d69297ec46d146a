#include "base/TessarayMsgThread.h"

#include "base/TessarayDbg.h"

#include <mutex>

namespace {
constexpr uint32_t kUrgentPriority = 0;
constexpr uint32_t kNormalStopPriority = 16;
constexpr const char* kDefaultName = "TessarayMsgThread";

// The done event of the sends a thread makes without one of its own: made on its first such
// send and kept for the rest of the thread's life, since a thread waits in one send at a time.
TessarayEvent& sendersEvent()
{
    thread_local TessarayEvent event;
    return event;
}
} // namespace

TessarayMsgThread::TessarayMsgThread() = default;

TessarayMsgThread::~TessarayMsgThread()
{
    // Stop and join before anything of this object is freed, so the loop never runs on freed
    // members. Deleted on its own thread (by a handler or onExit), the loop is told to return
    // without touching the object.
    if (hasThread() && threadId() == tsyCurrentThreadId()) {
        if (m_deletedOnItsThread)
            *m_deletedOnItsThread = true;
    } else if (hasThread()) {
        TessarayMessage quit(MsgQuit, uint64_t{0}, kUrgentPriority);
        TessarayMsgThread::post(quit);
        waitAndLog(kTessarayThreadDestroyWaitMs, "destroying its TessarayMsgThread object");
    }
    std::lock_guard hold(m_queueLock);
    failWaitersLocked(TSY_E_THREAD_NONE);
}

void TessarayMsgThread::fail(const TessarayMessage& msg, TessarayResult code)
{
    if (msg.result)
        *msg.result = code;
    if (msg.done)
        msg.done->set(); // last touch: a waiting sender may destroy the event at once
}

void TessarayMsgThread::failWaitersLocked(TessarayResult code)
{
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (it->result || it->done) {
            const TessarayMessage msg = *it;
            it = m_queue.erase(it);
            --m_queuedCount;
            fail(msg, code);
        } else {
            ++it;
        }
    }
}

void TessarayMsgThread::insertLocked(const TessarayMessage& msg)
{
    const bool wasEmpty = m_queue.empty();
    m_queue.insert(msg); // behind the messages that compare equal
    ++m_queuedCount;
    // The loop empties the queue before it waits again, so only a message that finds the queue
    // empty needs to signal the queue event; later ones are found by the same wake-up.
    // Signalled under the lock: once the lock is released the loop may handle the message and
    // end, and the owner may destroy this object while its sender still waits to be released.
    if (wasEmpty)
        m_queueEvent.set();
}

TessarayResult TessarayMsgThread::start(void* userData, const char* name)
{
    if (hasThread())
        return TSY_E_THREAD_RUNNING;
    m_quit.store(false);
    m_startedEvent.reset();
    m_startResult = TSY_E_THREAD_NOT_STARTED;
    {
        std::lock_guard hold(m_queueLock);
        // A quit posted by an earlier stop() after that thread had already ended was meant for it.
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            if (it->id == MsgQuit) {
                it = m_queue.erase(it);
                --m_queuedCount;
            } else {
                ++it;
            }
        }
        m_accepting = true;
    }
    m_queueEvent.set(); // messages left queued from before are taken at once
    const TessarayResult created = TessarayThread::create(userData, name ? name : kDefaultName);
    if (tsyFailed(created)) {
        std::lock_guard hold(m_queueLock);
        m_accepting = false;
        failWaitersLocked(TSY_E_THREAD_NONE);
        return created;
    }
    m_startedEvent.wait(TSY_INFINITE);
    return m_startResult;
}

void TessarayMsgThread::endLoop()
{
    std::lock_guard hold(m_queueLock);
    m_accepting = false;
    failWaitersLocked(TSY_E_THREAD_NONE);
    m_loopThreadId.store(0);
}

uint32_t TessarayMsgThread::run()
{
    bool deleted = false;
    m_deletedOnItsThread = &deleted;
    m_loopThreadId.store(tsyCurrentThreadId());
    m_exitCode = 0;
    const TessarayResult startResult = onInit();
    m_startResult = startResult;
    m_startedEvent.set();
    if (tsyFailed(startResult)) {
        endLoop();
        return static_cast<uint32_t>(startResult);
    }
    while (!m_quit.load()) {
        m_queueEvent.wait(TSY_INFINITE);
        std::unique_lock hold(m_queueLock);
        while (!m_queue.empty()) {
            TessarayMessage msg = *m_queue.begin();
            m_queue.erase(m_queue.begin());
            --m_queuedCount;
            if (m_quit.load()) {
                // Removed after the quit: not handled, but a waiting sender is released.
                fail(msg, TSY_E_THREAD_NONE);
                break;
            }
            hold.unlock();
            dispatch(msg);
            if (deleted)
                return 0; // nothing of this object may be touched any more
            hold.lock();
        }
    }
    endLoop();
    const auto exitCode = static_cast<uint32_t>(m_exitCode);
    onExit(); // may delete this object
    return exitCode;
}

void TessarayMsgThread::dispatch(TessarayMessage& msg)
{
    const TessarayResult result = handleMessage(msg);
    if (msg.result)
        *msg.result = result;
    if (msg.done)
        msg.done->set();
}

TessarayResult TessarayMsgThread::handleMessage(TessarayMessage& msg)
{
    switch (msg.id) {
    case MsgQuit: m_quit.store(true); break;
    case MsgNoop: break;
    default: TSY_LOG("MsgThread: Unknown message 0x%08X", static_cast<uint32_t>(msg.id)); break;
    }
    return TSY_OK;
}

TessarayResult TessarayMsgThread::post(TessarayMessage& msg)
{
    msg.stamp();
    std::lock_guard hold(m_queueLock);
    insertLocked(msg);
    return TSY_OK;
}

TessarayResult TessarayMsgThread::postUnique(TessarayMessage& msg)
{
    msg.stamp();
    TessarayResult outcome = TSY_OK;
    {
        std::lock_guard hold(m_queueLock);
        auto it = m_queue.begin();
        while (it != m_queue.end() && it->id != msg.id)
            ++it;
        if (it == m_queue.end()) {
            insertLocked(msg);
        } else {
            const TessarayMessage old = *it;
            // Never change a key of the ordered queue in place; the replacement keeps the old
            // enqueue time.
            m_queue.erase(it);
            TessarayMessage replacement = msg;
            replacement.enqueueTime = old.enqueueTime;
            m_queue.insert(replacement);
            // The replaced message's sender always learns of it and is always woken.
            if (old.result && old.result != msg.result) {
                *old.result = TSY_E_MSG_REPLACED;
                outcome = TSY_E_MSG_REPLACED;
            }
            if (old.done && old.done != msg.done) {
                old.done->set();
                if (outcome == TSY_OK)
                    outcome = TSY_E_MSG_WAITER_RELEASED;
            }
        }
    }
    return outcome;
}

TessarayResult TessarayMsgThread::send(TessarayMessage& msg)
{
    if (m_loopThreadId.load() == tsyCurrentThreadId()) {
        // Sent by a handler to its own thread: handled here and now, as it could never be
        // handled while this thread waits.
        msg.stamp();
        TessarayMessage copy = msg;
        copy.done = nullptr;
        const TessarayResult result = handleMessage(copy);
        if (msg.result)
            *msg.result = result;
        return TSY_OK;
    }

    TessarayEvent* const callerDone = msg.done;
    if (!callerDone)
        msg.done = &sendersEvent();
    msg.done->reset();
    msg.stamp();
    bool queued = false;
    {
        std::lock_guard hold(m_queueLock);
        if (m_accepting) {
            insertLocked(msg);
            queued = true;
        }
    }
    // From here on only the caller's message and its done event are touched: the thread may
    // end and this object be destroyed as soon as the message is released.
    if (queued)
        msg.done->wait(TSY_INFINITE);
    msg.done = callerDone;
    if (!queued) {
        if (msg.result)
            *msg.result = TSY_E_THREAD_NONE;
        return TSY_E_THREAD_NONE;
    }
    return TSY_OK;
}

int32_t TessarayMsgThread::queuedCount()
{
    std::lock_guard hold(m_queueLock);
    return m_queuedCount;
}

TessarayResult TessarayMsgThread::stop(bool urgent)
{
    TessarayMessage quit(MsgQuit, uint64_t{0}, urgent ? kUrgentPriority : kNormalStopPriority);
    post(quit);
    if (!hasThread())
        return TSY_E_THREAD_NONE;
    uint32_t code = 0;
    wait(TSY_INFINITE, &code);
    return static_cast<TessarayResult>(code);
}
