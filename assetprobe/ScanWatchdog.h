#pragma once
// The helper's watchdog: a thread that times each scan from the moment its request line was read
// until its answer is out, and ends the whole process with exit code 1 when that takes longer
// than the budget. A reader that hangs on a file then costs the client one item.
//
// The scan in progress and its deadline are state under one lock, not signals that could merge:
// however the two threads are scheduled, the watchdog times exactly the scan that runs, and never
// an idle helper or one that is shutting down.

#include "base/TessarayThread.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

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
    void scanStarted();
    void scanFinished();
    // No more scans: the thread ends.
    void quit();

private:
    static uint32_t body(void* self, TessarayThread* thread);
    void watch();

    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_scanning = false;
    bool m_quit = false;
    std::chrono::steady_clock::time_point m_deadline;
    TessarayThread m_thread; // last: ends before the state goes
};
