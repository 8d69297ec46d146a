/*
 * Runs the thread that ends the process when a scan outlasts its deadline. The scanning side
 * changes the flags and the deadline under the lock and notifies; watch() sleeps on the same
 * condition and decides afresh from that state after each wake-up.
 */
#include "ScanWatchdog.h"

#include "base/TessarayDbg.h"

#include <unistd.h>

ScanWatchdog::~ScanWatchdog()
{
    quit();
    m_thread.wait(TSY_INFINITE, nullptr);
}

bool ScanWatchdog::start() { return m_thread.createWithCallback(&ScanWatchdog::body, this, "timeoutThread") == 0; }

void ScanWatchdog::scanStarted()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_scanning = true;
    // The steady clock keeps a change of the system time from shortening or stretching the budget.
    m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScanBudgetMs);
    m_changed.notify_all();
}

void ScanWatchdog::scanFinished()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_scanning = false;
    m_changed.notify_all();
}

void ScanWatchdog::quit()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_quit = true;
    m_changed.notify_all();
}

uint32_t ScanWatchdog::body(void* self, TessarayThread*)
{
    static_cast<ScanWatchdog*>(self)->watch();
    return 0;
}

void ScanWatchdog::watch()
{
    std::unique_lock<std::mutex> hold(m_lock);
    while (!m_quit) {
        if (!m_scanning) {
            m_changed.wait(hold);
            continue;
        }
        // A wake-up proves nothing by itself: it may be spurious, or a new scan may have moved the
        // deadline.
        if (std::chrono::steady_clock::now() < m_deadline) {
            m_changed.wait_until(hold, m_deadline);
            continue;
        }
        // The scan in progress is abandoned, nothing is shut down, and the client sees its result
        // pipe end.
        DbgPrint("Wait for scan finished failed: %u", 2, 0, tsySourcePath(__FILE__), __LINE__,
                 uint32_t(TSY_E_EVENT_TIMEOUT));
        ::_exit(1);
    }
}
