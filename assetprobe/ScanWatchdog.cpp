#include "ScanWatchdog.h"

#include "base/TessarayDbg.h"

#include <unistd.h>

namespace {

// Ends the process at once: the scan in progress is abandoned, nothing is shut down, and the
// client sees its result pipe end.
[[noreturn]] void endProcess(const char* format, TessarayResult code)
{
    DbgPrint(format, 2, 0, tsySourcePath(__FILE__), __LINE__, uint32_t(code));
    ::_exit(1);
}

} // namespace

ScanWatchdog::~ScanWatchdog()
{
    quit();
    m_thread.wait(TSY_INFINITE, nullptr);
}

bool ScanWatchdog::start() { return m_thread.createWithCallback(&ScanWatchdog::body, this, "timeoutThread") == 0; }

void ScanWatchdog::quit()
{
    m_quit.store(true);
    m_started.set();
}

uint32_t ScanWatchdog::body(void* self, TessarayThread*)
{
    auto& watchdog = *static_cast<ScanWatchdog*>(self);
    for (;;) {
        const TessarayResult started = watchdog.m_started.wait(TSY_INFINITE);
        if (started != 0)
            endProcess("Wait for scan started failed: %u", started);
        if (watchdog.m_quit.load())
            return 0;
        const TessarayResult finished = watchdog.m_finished.wait(kScanBudgetMs);
        if (finished != 0)
            endProcess("Wait for scan finished failed: %u", finished);
    }
}
