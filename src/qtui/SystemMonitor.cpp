/*
 * Samples the process's memory and processor use on a timer, logs both at intervals and signals
 * when memory reaches a warning or fatal level. Each sample is judged against the one before it:
 * memory for growth, times for the load over the interval.
 */
#include "qtui/SystemMonitor.h"

#include "base/SystemInfo.h"
#include "base/TessarayDbg.h"

#include <QTimerEvent>

#include <algorithm>

namespace {

constexpr int kSampleIntervalMs = 1000;
// At one sample per 1000 ms this gives a line about every 30 seconds, besides those for level
// changes.
constexpr uint32_t kSamplesPerLogLine = 30;

// Thresholds in MiB: a level is reached at its first value and left below its second.
constexpr uint32_t kWarningMiB = 11264;      // 11 GiB
// The gap keeps a value that hovers at the limit from repeating the signal: after 11264, a reading
// of 11100 is still Warning, and 11007 ends it.
constexpr uint32_t kWarningLeftMiB = 11008;  // 10.75 GiB
constexpr uint32_t kFatalMiB = 12288;        // 12 GiB
constexpr uint32_t kFatalLeftMiB = 12032;    // 11.75 GiB

} // namespace

SystemMonitor::SystemMonitor(QObject* parent, std::unique_ptr<ProcessUsageSource> usage)
    : QObject(parent), m_usage(std::move(usage)), m_last(m_usage->times())
{
    startTimer(kSampleIntervalMs, Qt::VeryCoarseTimer);
}

void SystemMonitor::timerEvent(QTimerEvent*)
{
    sample();
}

void SystemMonitor::sample()
{
    const auto memoryMiB = static_cast<uint32_t>(m_usage->workingSetBytes() >> 20);
    // Runs before m_lastMemoryMiB is updated, since it compares with the previous sample, and
    // before the log test, since it may reset m_logCounter.
    const bool levelChanged = checkLevel(memoryMiB);
    const ProcessTimes now = m_usage->times();
    const int32_t load = processorLoad(now);
    m_last = now;
    if (m_logCounter == 0 || levelChanged)
        TSY_LOG("CPU usage: %d%%, memory usage: %d M", load, static_cast<int>(memoryMiB));
    m_lastMemoryMiB = memoryMiB;
    m_logCounter = (m_logCounter + 1) % kSamplesPerLogLine;
}

bool SystemMonitor::checkLevel(uint32_t memoryMiB)
{
    if (m_level == Fatal && memoryMiB > m_lastMemoryMiB) {
        emit memoryUsageFatalContinuesGrow();
        return false;
    }
    // A jump from Normal straight to this level emits only the fatal signal, not the warning.
    if (memoryMiB >= kFatalMiB && m_level < Fatal) {
        m_level = Fatal;
        emit memoryUsageFatal();
        return true;
    }
    if (memoryMiB < kFatalLeftMiB && m_level == Fatal) {
        // Levels fall one step per sample: a drop from 12300 to 10000 gives Warning now and Normal
        // at the next sample if memory is still that low.
        m_level = Warning;
        return true;
    }
    if (memoryMiB >= kWarningMiB && m_level < Warning) {
        m_level = Warning;
        // The warning starts a new period of log lines.
        m_logCounter = 0;
        emit memoryUsageWarning();
        return true;
    }
    if (memoryMiB < kWarningLeftMiB && m_level == Warning) {
        m_level = Normal;
        return true;
    }
    return false;
}

int32_t SystemMonitor::processorLoad(const ProcessTimes& now) const
{
    // A system time set back gives no interval to measure either.
    if (now.wall <= m_last.wall)
        return -1;
    const uint64_t busy = (now.kernel - m_last.kernel) + (now.user - m_last.user);
    const auto processors = static_cast<uint64_t>(std::max(1, logicalProcessorCount()));
    // Averages over all logical processors: 2000 units busy in 1000 units of wall time on 8
    // processors is 200 / 8 = 25 percent.
    return static_cast<int32_t>(busy * 100 / (now.wall - m_last.wall) / processors);
}
