#pragma once
// TessarayMsgThread, a worker thread (TessarayThread.h) with a queue of prioritised
// messages. Other threads post, post-unique (replace a queued message of the same id) or send
// (post and wait until handled); the thread takes the messages one by one in queue order
// (TessarayMessage::operator<) and hands each to handleMessage(). A subclass adds its own ids in
// its override and passes the others to the base.
//
// Guarantees:
// - The destructor first stops the thread (urgent quit) and waits for it, and only then frees
//    the queue, events and lock. A subclass whose handlers use its own members must still call
//    stop() in its own destructor (the base cannot stop a thread before the subclass is gone).
// - A send never waits forever. When the thread ends (quit, failed onInit, destruction), every
//    queued message that carries a result pointer or a done event, and the message removed after
//    the quit, is taken out of the queue, gets TSY_E_THREAD_NONE through its result pointer and
//    has its done event set. A send while no thread runs the loop is not queued: the result gets
//    TSY_E_THREAD_NONE and send returns TSY_E_THREAD_NONE at once. A send from the message thread
//    itself handles the message inline (it could never be handled otherwise).
//    Plain messages (no result pointer, no done event) stay queued, for a later
//    start; a quit left over from an earlier stop() is dropped by start().
// - A handler (or onExit) may delete its own thread object. The loop then ends as soon as the
//    handler returns, without touching the object (onExit is not called); the destructor
//    releases the waiting senders as above and the thread is detached. A subclass destructor
//    that calls stop() is fine: on the thread itself, stop() does not wait.
// - postUnique always wakes the waiting sender of the message it replaces: the old done event is
//    set whenever the new message does not carry the same one, and the old result pointer gets
//    TSY_E_MSG_REPLACED whenever the new message does not carry the same one.
// - postUnique erases the queued message and inserts the replacement with the old enqueue time,
//    never changing a key of the ordered queue in place; with the same priority it keeps its place.

#include "base/TessarayCritSec.h"
#include "base/TessarayEvent.h"
#include "base/TessarayMessage.h"
#include "base/TessarayThread.h"

#include <atomic>
#include <set>

class TessarayMsgThread : public TessarayThread {
public:
    TessarayMsgThread();
    ~TessarayMsgThread() override;

    // Starts the thread (4 MiB stack, named `name`, "TessarayMsgThread" when null, cut to 15
    // characters) and blocks until its onInit() has run; returns onInit()'s result or the create
    // error of TessarayThread (TSY_E_THREAD_RUNNING when a thread is already held).
    virtual TessarayResult start(void* userData, const char* name);
    // The base's create() starts the message thread.
    TessarayResult create(void* userData, const char* name) override { return start(userData, name); }

    uint32_t run() override;

    // Queues a copy of `msg` (stamping the caller's record) and returns 0.
    virtual TessarayResult post(TessarayMessage& msg);
    // As post, unless a message of the same id is queued, which is then replaced: returns
    // TSY_E_MSG_REPLACED when the old result pointer was written, else TSY_E_MSG_WAITER_RELEASED
    // when the old done event was set, else 0. The queued count does not change then.
    virtual TessarayResult postUnique(TessarayMessage& msg);
    // Queues `msg` and waits until it has been handled, replaced or dropped; 0, the handler's
    // result arriving through msg.result. TSY_E_THREAD_NONE when no thread runs the loop.
    virtual TessarayResult send(TessarayMessage& msg);
    virtual int32_t queuedCount();
    // Posts MsgQuit (priority 0 when urgent, else 16), then waits without limit for the thread
    // and returns its exit code; TSY_E_THREAD_NONE without thread (the quit stays queued).
    virtual TessarayResult stop(bool urgent);

protected:
    // Called on the message thread only.
    virtual TessarayResult handleMessage(TessarayMessage& msg);
    virtual TessarayResult onInit() { return TSY_OK; }
    virtual void onExit() {}
    virtual void dispatch(TessarayMessage& msg);

    // For subclasses, on the message thread.
    void requestQuit() { m_quit.store(true); }
    bool quitRequested() const { return m_quit.load(); }
    void setExitCode(int32_t code) { m_exitCode = code; }
    int32_t exitCode() const { return m_exitCode; }

private:
    using Queue = std::multiset<TessarayMessage>;

    // Queues a copy, and sets the queue event when the queue was empty.
    void insertLocked(const TessarayMessage& msg);
    // Takes every message with a result pointer or a done event out of the queue and fails it, so
    // no sender is left waiting once the loop has ended.
    void failWaitersLocked(TessarayResult code);
    static void fail(const TessarayMessage& msg, TessarayResult code);
    void endLoop();

    TessarayResult m_startResult = TSY_E_THREAD_NOT_STARTED;
    int32_t m_exitCode = 0;
    std::atomic<bool> m_quit{false};
    int32_t m_queuedCount = 0;
    Queue m_queue;
    TessarayEvent m_queueEvent;
    TessarayCritSec m_queueLock;
    TessarayEvent m_startedEvent;
    bool m_accepting = false;                  // a thread runs (or is about to run) the loop
    bool* m_deletedOnItsThread = nullptr;      // the loop's flag, set by a destructor on the loop thread
    std::atomic<uint32_t> m_loopThreadId{0};   // the loop thread's id while it runs
};
