/*
 * Runs worker threads on pthreads, either through a TessarayThread object or through free
 * functions that return a movable handle. launch() passes a start record on its own stack to
 * entry(), which names the thread, stores its id, signals the semaphore and then calls run().
 * startNamedThread() repeats this pattern, while startGarminThread() hands over a heap record and
 * returns without waiting. wait() and joinWithin() both end in tsyJoinThread(), and the
 * m_hasHandle or m_joinable flag tells whether a thread still has to be joined or detached. No
 * lock guards these fields, so the users of one object must order their calls.
 */
#include "base/TessarayThread.h"

#include "base/TessarayDbg.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <semaphore>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr size_t kNameMax = 15; // Linux thread names: 15 characters and the terminator
constexpr uint32_t kStillWaitingLogMs = 10000;

// A thread name cut to what Linux keeps.
struct ThreadName {
    char text[kNameMax + 1] = {};
    // Tells null from empty: a null name leaves the thread's name alone, while "" counts as given
    // and is applied.
    bool given = false;

    explicit ThreadName(const char* name)
    {
        if (!name)
            return;
        given = true;
        // At most 15 bytes are copied, so "CaptureWorkerThread" becomes "CaptureWorkerTh". The cut
        // counts bytes and may split a UTF-8 character.
        std::strncpy(text, name, kNameMax);
        text[kNameMax] = '\0';
    }
};

void nameCurrentThread(const ThreadName& name)
{
    if (name.given)
        pthread_setname_np(pthread_self(), name.text);
}

// The 32-bit code travels in the pointer value that pthread_join hands back, not in memory behind
// it, so nothing has to be freed; exitCodeOf() undoes the cast.
void* exitValue(uint32_t code)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(code));
}

uint32_t exitCodeOf(void* value)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
}

} // namespace

bool tsyJoinThread(pthread_t thread, uint32_t ms, void** valueOut)
{
    int rc;
    if (ms == TSY_INFINITE) {
        rc = pthread_join(thread, valueOut);
    } else if (ms == 0) {
        rc = pthread_tryjoin_np(thread, valueOut);
    } else {
        // pthread_timedjoin_np takes a CLOCK_REALTIME deadline: a clock step during the wait
        // only moves the moment of the time-out.
        timespec deadline;
        clock_gettime(CLOCK_REALTIME, &deadline);
        // For 1500 ms from 10.7 s, the seconds become 11 and the nanoseconds 1,200,000,000, which
        // the carry below turns into 12.2 s. One carry is enough, since both added parts are below
        // a second.
        deadline.tv_sec += ms / 1000;
        deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        rc = pthread_timedjoin_np(thread, valueOut, &deadline);
    }
    // EBUSY and ETIMEDOUT: still running. Any other failure counts as the thread being gone.
    return rc != EBUSY && rc != ETIMEDOUT;
}

uint32_t tsyCurrentThreadId()
{
    return static_cast<uint32_t>(syscall(SYS_gettid));
}

void SetThreadName(const char* name, uint32_t threadId)
{
    const ThreadName cut(name);
    if (!cut.given)
        return;
    if (threadId == 0 || threadId == tsyCurrentThreadId()) {
        nameCurrentThread(cut);
        return;
    }
    char path[64];
    // pthread_setname_np needs a pthread_t and only the system id is known here, so another thread
    // is named through its comm file in /proc.
    std::snprintf(path, sizeof path, "/proc/self/task/%u/comm", threadId);
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return; // not a thread of this process (or it has ended): nothing to name
    const ssize_t written = write(fd, cut.text, std::strlen(cut.text));
    (void)written;
    close(fd);
}

// ---------------------------------------------------------------------------------------------
// TessarayThread

struct TessarayThread::StartRecord {
    TessarayThread* self;
    ThreadName name;
    std::binary_semaphore started{0};
};

TessarayThread::TessarayThread() = default;

TessarayThread::~TessarayThread()
{
    if (!m_hasHandle)
        return;
    if (pthread_equal(m_handle, pthread_self())) {
        // Destroyed by its own thread: it cannot wait for itself.
        TSY_LOG("TessarayThread: thread %u destroys its own object; the thread is detached", m_threadId);
        pthread_detach(m_handle);
        m_hasHandle = false;
        return;
    }
    // The derived part of the object is already destroyed here, so a subclass whose run() uses its
    // own members must have ended the thread earlier, in its own destructor at the latest. The
    // virtual wait() reached from here is this class's version, not an override.
    waitAndLog(kTessarayThreadDestroyWaitMs, "destroying its TessarayThread object");
}

void* TessarayThread::entry(void* record)
{
    auto* start = static_cast<StartRecord*>(record);
    TessarayThread* self = start->self;
    nameCurrentThread(start->name);
    self->m_threadId = tsyCurrentThreadId();
    start->started.release(); // the record lives on the creator's stack: not touched after this
    return exitValue(self->run());
}

TessarayResult TessarayThread::launch(TessarayThreadCallback callback, void* userData, const char* name,
                                      bool logFailure)
{
    if (m_hasHandle)
        return TSY_E_THREAD_RUNNING;
    // Stored before pthread_create, because the new thread may reach run() and read both before
    // launch() goes on.
    m_userData = userData;
    m_callback = callback;

    StartRecord start{this, ThreadName(name)};
    pthread_attr_t attr;
    int err = pthread_attr_init(&attr);
    if (err == 0) {
        err = pthread_attr_setstacksize(&attr, kTessarayThreadStackSize);
        if (err == 0)
            err = pthread_create(&m_handle, &attr, &TessarayThread::entry, &start);
        pthread_attr_destroy(&attr);
    }
    if (err != 0) {
        if (logFailure) {
            TSY_LOG("_beginthreadex ERROR! thread name = '%s', errno = %d", name ? name : "", err);
            switch (err) {
            case EAGAIN: TSY_LOG("errno = EAGAIN: Too many threads!"); break;
            case ENOMEM: TSY_LOG("errno = ENOMEM: Out of memory!"); break;
            case EACCES: TSY_LOG("errno = EACCES: insufficient resources"); break;
            case EINVAL: TSY_LOG("errno = EINVAL: invalid argument or stack size"); break;
            default: break;
            }
        }
        m_hasHandle = false;
        return TSY_E_THREAD_CREATE_FAILED;
    }
    m_hasHandle = true;
    // The thread has named itself and stored its id once it reports; the record must outlive that.
    start.started.acquire();
    return TSY_OK;
}

TessarayResult TessarayThread::create(void* userData, const char* name)
{
    return launch(nullptr, userData, name, true);
}

TessarayResult TessarayThread::createWithCallback(TessarayThreadCallback callback, void* userData,
                                                  const char* name)
{
    return launch(callback, userData, name, false);
}

uint32_t TessarayThread::run()
{
    return m_callback ? m_callback(m_userData, this) : 0;
}

bool TessarayThread::wait(uint32_t ms, uint32_t* exitCodeOut)
{
    // With no thread held, exitCodeOut is left as it was, so a caller that reads it afterwards
    // must initialise it.
    if (!m_hasHandle)
        return true;
    if (pthread_equal(m_handle, pthread_self()))
        return false; // a thread never ends while it waits for itself
    void* value = nullptr;
    if (!tsyJoinThread(m_handle, ms, &value))
        return false;
    if (exitCodeOut)
        *exitCodeOut = exitCodeOf(value);
    // m_threadId is kept, so threadId() goes on returning the ended thread's id. The user data is
    // cleared, so userData() gives null after a successful wait.
    m_hasHandle = false;
    m_callback = nullptr;
    m_userData = nullptr;
    return true;
}

// Must not be called on the held thread itself: wait() would then return false at once every time
// and the loop would never end. The destructor rules this out before it calls. Returns 0 when no
// thread is held.
uint32_t TessarayThread::waitAndLog(uint32_t firstMs, const char* what)
{
    uint32_t code = 0;
    if (wait(firstMs, &code))
        return code;
    TSY_LOG("TessarayThread: thread %u did not end within %u ms (%s); threads are never terminated on "
            "Linux, waiting for it",
            m_threadId, firstMs, what);
    while (!wait(kStillWaitingLogMs, &code))
        TSY_LOG("TessarayThread: still waiting for thread %u to end (%s)", m_threadId, what);
    return code;
}

void TessarayThread::kill()
{
    if (!m_hasHandle)
        return;
    if (pthread_equal(m_handle, pthread_self())) {
        TSY_LOG("TessarayThread: kill() of thread %u from itself is ignored", m_threadId);
        return;
    }
    // A zero wait joins a thread that has already ended, so the message below is logged only for
    // one still running.
    if (wait(0, nullptr))
        return; // it had already ended
    TSY_LOG("TessarayThread: kill() of thread %u: threads are never terminated on Linux; waiting for it to end",
            m_threadId);
    while (!wait(kStillWaitingLogMs, nullptr))
        TSY_LOG("TessarayThread: still waiting for thread %u to end (kill)", m_threadId);
}

bool TessarayThread::suspend()
{
    if (m_hasHandle)
        TSY_LOG("TessarayThread: suspend() of thread %u is not supported on Linux", m_threadId);
    return false;
}

bool TessarayThread::resume()
{
    if (m_hasHandle)
        TSY_LOG("TessarayThread: resume() of thread %u is not supported on Linux", m_threadId);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Free thread starters

TessarayThreadHandle::TessarayThreadHandle(TessarayThreadHandle&& other) noexcept
    : m_thread(other.m_thread), m_joinable(other.m_joinable)
{
    // The source gives up the thread; otherwise its destructor would detach the one this handle
    // now owns.
    other.m_joinable = false;
}

TessarayThreadHandle& TessarayThreadHandle::operator=(TessarayThreadHandle&& other) noexcept
{
    if (this != &other) {
        // A thread still held here is detached first, as its id is overwritten next and nothing
        // could then join or detach it.
        detach();
        m_thread = other.m_thread;
        m_joinable = other.m_joinable;
        other.m_joinable = false;
    }
    return *this;
}

TessarayThreadHandle::~TessarayThreadHandle()
{
    detach();
}

bool TessarayThreadHandle::join(uint32_t* exitCodeOut)
{
    if (!m_joinable)
        return false;
    void* value = nullptr;
    pthread_join(m_thread, &value);
    m_joinable = false;
    if (exitCodeOut)
        *exitCodeOut = exitCodeOf(value);
    return true;
}

bool TessarayThreadHandle::joinWithin(uint32_t ms)
{
    if (!m_joinable)
        return true;
    if (!tsyJoinThread(m_thread, ms, nullptr))
        return false;
    // A time-out returns above with the flag still set, so the caller may try again. Once joined,
    // the flag must fall, or the destructor would detach an id that is no longer valid.
    m_joinable = false;
    return true;
}

void TessarayThreadHandle::detach()
{
    if (m_joinable) {
        pthread_detach(m_thread);
        m_joinable = false;
    }
}

namespace {

struct NamedStart {
    TessarayThreadProc proc;
    void* arg;
    ThreadName name;
    uint32_t threadId = 0;
    std::binary_semaphore started{0};
};

void* namedEntry(void* record)
{
    auto* start = static_cast<NamedStart*>(record);
    // Copied out before the release below, since the starter may then return and end the record
    // before proc is called.
    const TessarayThreadProc proc = start->proc;
    void* const arg = start->arg;
    nameCurrentThread(start->name);
    start->threadId = tsyCurrentThreadId();
    start->started.release(); // the record lives on the starter's stack: not touched after this
    return exitValue(proc ? proc(arg) : 0xFFFFFFFFu);
}

struct GarminStart {
    TessarayGarminProc proc;
    void* arg;
    ThreadName name;
};

void* garminEntry(void* record)
{
    auto* start = static_cast<GarminStart*>(record);
    if (!start)
        return exitValue(0xFFFFFFFFu);
    // After a successful pthread_create this thread owns the record, so everything needed is
    // copied or used before the delete.
    const TessarayGarminProc proc = start->proc;
    void* const arg = start->arg;
    nameCurrentThread(start->name);
    delete start;
    if (!proc)
        return exitValue(0xFFFFFFFFu);
    proc(arg);
    return exitValue(0);
}

} // namespace

TessarayThreadHandle startNamedThread(const char* name, TessarayThreadProc proc, void* arg, uint32_t* threadIdOut)
{
    NamedStart start{proc, arg, ThreadName(name)};
    pthread_t thread;
    if (pthread_create(&thread, nullptr, &namedEntry, &start) != 0)
        return {};
    start.started.acquire();
    if (threadIdOut)
        *threadIdOut = start.threadId;
    return TessarayThreadHandle(thread);
}

TessarayThreadHandle startGarminThread(const char* name, TessarayGarminProc proc, void* arg)
{
    auto* start = new GarminStart{proc, arg, ThreadName(name)};
    pthread_t thread;
    if (pthread_create(&thread, nullptr, &garminEntry, start) != 0) {
        // No thread took the record over, so it is freed here. After a success it must not be
        // touched, since garminEntry() may already have deleted it.
        delete start;
        return {};
    }
    return TessarayThreadHandle(thread);
}
