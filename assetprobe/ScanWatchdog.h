#pragma once
// The helper's watchdog: a thread that times each scan from the moment its request line was read
// until its answer is out, and ends the whole process with exit code 1 when that takes longer
// than the budget. A reader that hangs on a file then costs the client one item.

#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"

#include <atomic>
#include <cstdint>

constexpr uint32_t kScanBudgetMs = 3000;

class ScanWatchdog {
public:
    ScanWatchdog() = default;
    // Ends the thread (as quit() does) and waits for it.
    ~ScanWatchdog();
    ScanWatchdog(const ScanWatchdog&) = delete;
    ScanWatchdog& operator=(const ScanWatchdog&) = delete;

    // Starts the thread; false when the system refuses (the helper then runs without one).
    bool start();
    void scanStarted() { m_started.set(); }
    void scanFinished() { m_finished.set(); }
    // No more scans: a thread waiting for the next one ends at once.
    void quit();

private:
    static uint32_t body(void* self, TessarayThread* thread);

    TessarayEvent m_started;
    TessarayEvent m_finished;
    std::atomic<bool> m_quit{false};
    TessarayThread m_thread; // last: ends before the events go
};
