#pragma once
// TessarayThread, the base of every long-lived worker thread, and the free functions
// that start named threads. On Linux: pthreads with fixed stack sizes (below), names cut
// to 15 characters, and no thread is ever terminated or suspended by force: kill() and the
// destructor's time-out log that the thread did not end and go on waiting for it; suspend() and
// resume() report failure.

#include "base/TessarayEvent.h"
#include "base/TessarayResult.h"

#include <cstddef>
#include <cstdint>
#include <pthread.h>

// Threads started by TessarayThread have a stack of 4 MiB.
constexpr size_t kTessarayThreadStackSize = 0x400000;
// How long the destructor waits before it logs that the thread has not ended.
constexpr uint32_t kTessarayThreadDestroyWaitMs = 1000;

class TessarayThread;
using TessarayThreadCallback = uint32_t (*)(void* userData, TessarayThread* thread);

class TessarayThread {
public:
    TessarayThread();
    // Waits for a thread still held: up to 1000 ms, then logs and waits on (never terminates).
    virtual ~TessarayThread();
    TessarayThread(const TessarayThread&) = delete;
    TessarayThread& operator=(const TessarayThread&) = delete;

    // Starts a thread whose body is run(). `name` may be null (the thread keeps its inherited
    // name). TSY_E_THREAD_RUNNING when the object already has a thread (nothing changes);
    // TSY_E_THREAD_CREATE_FAILED, logged, when the system refuses.
    virtual TessarayResult create(void* userData, const char* name);
    // The same, with `callback` called by the default run(); a failure is not logged.
    virtual TessarayResult createWithCallback(TessarayThreadCallback callback, void* userData, const char* name);
    // True when the object has no thread (any more): after the thread ended, its exit code is
    // stored through `exitCodeOut` (may be null) and the object may be given a new thread.
    // False when the thread is still running after `ms` (TSY_INFINITE: no limit).
    virtual bool wait(uint32_t ms, uint32_t* exitCodeOut);
    // No forced termination on Linux: logs that the thread is not terminated and waits for it to
    // end (logging each 10 s it goes on), then clears the object as wait() does.
    virtual void kill();
    // Not supported on Linux: logged, false.
    virtual bool suspend();
    virtual bool resume();
    // The thread body; by default calls the callback with (user data, this), 0 without callback.
    virtual uint32_t run();

    // The system's id of the thread (gettid), 0 before the first thread was started.
    uint32_t threadId() const { return m_threadId; }
    bool hasThread() const { return m_hasHandle; }
    void* userData() const { return m_userData; }

protected:
    // Waits for the thread: `firstMs`, then logs `what` and waits without limit, logging each
    // 10 s. Callers use it in place of killing a thread that overruns its time-out: a killed
    // thread would leave its locks held and its buffers half handed back. Returns its exit code.
    uint32_t waitAndLog(uint32_t firstMs, const char* what);

private:
    struct StartRecord;
    static void* entry(void* record);
    TessarayResult launch(TessarayThreadCallback callback, void* userData, const char* name, bool logFailure);

    uint32_t m_threadId = 0;
    pthread_t m_handle{};
    bool m_hasHandle = false;
    TessarayThreadCallback m_callback = nullptr;
    void* m_userData = nullptr;
};

// Joins `thread` within `ms` (TSY_INFINITE: no limit, 0: only when it has already ended): false
// while it still runs, true once joined, its return value stored through `valueOut` (may be null).
bool tsyJoinThread(pthread_t thread, uint32_t ms, void** valueOut);

// The calling thread's system id (gettid).
uint32_t tsyCurrentThreadId();

// Gives a thread of this process a name (cut to 15 characters) that debuggers, ps and top show.
// `threadId` 0 or the caller's own id names the calling thread. A null name does nothing.
void SetThreadName(const char* name, uint32_t threadId);

// The handle of a thread started by the free functions. The caller owns it: join() waits for the
// thread; dropping the handle detaches the thread (as closing a Windows thread handle leaves the
// thread running).
class TessarayThreadHandle {
public:
    TessarayThreadHandle() = default;
    explicit TessarayThreadHandle(pthread_t thread) : m_thread(thread), m_joinable(true) {}
    TessarayThreadHandle(TessarayThreadHandle&& other) noexcept;
    TessarayThreadHandle& operator=(TessarayThreadHandle&& other) noexcept;
    TessarayThreadHandle(const TessarayThreadHandle&) = delete;
    TessarayThreadHandle& operator=(const TessarayThreadHandle&) = delete;
    ~TessarayThreadHandle();

    bool valid() const { return m_joinable; }
    explicit operator bool() const { return m_joinable; }
    // Waits without limit; false when there is no thread. The exit code goes to `exitCodeOut`.
    bool join(uint32_t* exitCodeOut = nullptr);
    // Joins the thread if it ends within `ms`: true once joined or when there is no thread,
    // false while it still runs.
    bool joinWithin(uint32_t ms);
    void detach();
    pthread_t native() const { return m_thread; }

private:
    pthread_t m_thread{};
    bool m_joinable = false;
};

using TessarayThreadProc = uint32_t (*)(void* arg);
using TessarayGarminProc = void (*)(void* arg);

// Starts proc(arg) with the system's default stack size, named `name` (may be null), stores the
// new thread's id through `threadIdOut` when given; an empty handle on failure (nothing logged).
TessarayThreadHandle startNamedThread(const char* name, TessarayThreadProc proc, void* arg, uint32_t* threadIdOut);

// Starts proc(arg) through a small heap record, which the thread frees before it calls proc;
// a missing procedure ends the thread with exit code 0xFFFFFFFF, otherwise the exit code is 0.
// Its callers start the GPS reader thread "Garmin" with it.
TessarayThreadHandle startGarminThread(const char* name, TessarayGarminProc proc, void* arg);
