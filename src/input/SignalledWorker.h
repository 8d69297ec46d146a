#pragma once
// A worker thread driven by three auto-reset events: each set of its start event runs its job
// once and then sets its done event; its quit event ends it. The owner changes what the job
// works on only between a done and the next start, so the two threads never touch the job's
// data at the same time.

#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"

#include <functional>

class SignalledWorker {
public:
    SignalledWorker() = default;
    // Ends a thread still running.
    ~SignalledWorker();
    SignalledWorker(const SignalledWorker&) = delete;
    SignalledWorker& operator=(const SignalledWorker&) = delete;

    // Starts the thread named `name`; false when the system refuses or one runs already.
    bool launch(const char* name, std::function<void()> job);
    bool running() const { return m_thread.valid(); }
    // Runs the job once on the worker's thread.
    void begin() { m_start.set(); }
    // Waits for the job begun last.
    void finish() { m_done.wait(TSY_INFINITE); }
    // Ends the thread (a job under way is finished first) and waits for it.
    void quit();

private:
    static uint32_t loop(void* self);

    TessarayEvent m_start;
    TessarayEvent m_done;
    TessarayEvent m_quit;
    std::function<void()> m_job;
    TessarayThreadHandle m_thread;
};
