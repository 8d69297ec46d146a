#pragma once
// A channel's record thread: the one thread that drives the channel's encoder slots. It sleeps
// on five auto-reset events (stop, jobs, disk events, record errors, encoder closed; lower
// ones are handled first in each pass), takes the recorded frames from its job queue in the
// order they were recorded, and hands them, with the reports the encode and write managers
// queued, to its client. It ends on its own when its client says the take is over (quit), once
// no job is left; the next posted job starts it again.
//
// Queues are filled from any thread under their own locks and emptied by the thread, which
// holds no queue lock while its client handles what it took out.

#include "capture/RecFrame.h"

#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TessarayEncodeMgr;

namespace Capture {

// Disk codes.
enum class DiskEventCode : int32_t { LowPrimary = 0, LowSecondary = 1, RemovedPrimary = 2, RemovedSecondary = 3 };

// What a failed frame or file reports.
enum class RecErrorType : int32_t {
    Encode = 0,
    WriteNotQueued = 1,
    Write = 2,
    PrimaryWrite = 3,
    RedundantWrite = 4,
    NameTooLong = 5,
    OpenFailed = 6,
};

struct DiskEvent {
    int64_t encoder = 0;
    DiskEventCode code = DiskEventCode::LowPrimary;
};

struct RecError {
    int64_t encoder = 0;
    uint32_t frame = 0;
    RecErrorType type = RecErrorType::Encode;
};

struct ClosedEncoder {
    int64_t encoder = 0;
    TessarayEncodeMgr* manager = nullptr; // identity only: never used to reach the manager
};

class RecordThread {
public:
    // Runs on the record thread.
    class Client {
    public:
        virtual ~Client() = default;
        virtual void handleRecordJob(const std::shared_ptr<RecFrame>& frame) = 0;
        virtual void handleDiskEvents(const std::vector<DiskEvent>& events) = 0;
        virtual void handleRecErrors(const std::vector<RecError>& errors) = 0;
        virtual void handleClosedEncoders(const std::vector<ClosedEncoder>& closed) = 0;
        virtual void stopEncoders() = 0;
        virtual bool allEncodersClosed() = 0;
        // The take is over: the state machine hears STOPPED.
        virtual void notifyRecordStopped() = 0;
    };

    enum Event : size_t { kStop, kJobs, kDiskEvents, kRecErrors, kEncoderClosed, kEventCount };

    RecordThread(std::string name, Client& client);
    // Stops the thread (stop()).
    ~RecordThread();
    RecordThread(const RecordThread&) = delete;
    RecordThread& operator=(const RecordThread&) = delete;

    // Starts the thread when it does not run; TSY_E_FAIL when it runs already.
    TessarayResult start();
    // Asks the thread to stop its encoders and end, and waits until it has ended: when an
    // encoder is still closing, that is when its closed report has come.
    void stop();
    // Asks the running thread to stop its encoders, without waiting.
    void requestStop() { m_events[kStop].set(); }
    bool isRunning() const;
    // Recorded frames not yet taken by the thread.
    size_t pendingJobs() const;

    // Queues a recorded frame and wakes the thread, starting it when it does not run.
    void postJob(std::shared_ptr<RecFrame> frame);
    void postDiskEvent(const DiskEvent& event);
    void postRecError(const RecError& error);
    void postClosedEncoder(const ClosedEncoder& closed);

    // From the client on the thread: end once no job is left.
    void quit() { m_quit = true; }
    // From the client on the thread: the take is over when no encoder is open or closing any
    // more; else the last closed report ends it.
    void endTakeWhenClosed();

private:
    static uint32_t entry(void* self);
    void run();
    void handle(size_t event);
    void drainJobs();
    template <typename T> std::vector<T> takeAll(std::mutex& lock, std::deque<T>& queue);
    // Joins an earlier thread that has ended, and starts a new one; needs m_controlLock.
    TessarayResult launch();

    const std::string m_name;
    Client& m_client;
    TessarayEvent m_events[kEventCount];

    std::mutex m_controlLock; // the thread handle
    TessarayThreadHandle m_thread;
    bool m_quit = false; // the thread's own
    // Set by stop(): the thread ends once it has quit, even if frames came after its stop.
    std::atomic<bool> m_ending{false};

    mutable std::mutex m_jobLock; // the jobs and the running flag
    std::deque<std::shared_ptr<RecFrame>> m_jobs;
    bool m_running = false;

    std::mutex m_diskLock;
    std::deque<DiskEvent> m_diskEvents;
    std::mutex m_errorLock;
    std::deque<RecError> m_errors;
    std::mutex m_closedLock;
    std::deque<ClosedEncoder> m_closed;
};

} // namespace Capture
