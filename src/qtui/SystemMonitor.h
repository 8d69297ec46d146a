#pragma once
// Watches the program's own memory use and processor load once a second on the GUI thread,
// logs both every 30 samples and at every change of level, and raises the memory alarms: a
// warning at 11 GiB, the fatal level at 12 GiB, and, while at the fatal level, a signal at every
// sample whose memory grew (the interface then stops the most expensive recording). Each level
// falls back only a quarter of a GiB below where it was reached, so memory that hovers at a
// threshold does not raise the alarm again and again.

#include "base/ProcessUsage.h"

#include <QObject>

#include <cstdint>
#include <memory>

class SystemMonitor : public QObject {
    Q_OBJECT

public:
    enum Level { Normal = 0, Warning = 1, Fatal = 2 };

    // Reads the first times from `usage` and starts the one-second timer.
    explicit SystemMonitor(QObject* parent = nullptr,
                           std::unique_ptr<ProcessUsageSource> usage = createProcessUsageSource());

    // Takes one sample now: what the timer does every second.
    void sample();
    Level level() const { return m_level; }

signals:
    void memoryUsageWarning();
    void memoryUsageFatal();
    void memoryUsageFatalContinuesGrow();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // Moves the level for `memoryMiB`, emitting its signal; true when the level changed.
    bool checkLevel(uint32_t memoryMiB);
    // The share of the whole machine's processors that the process used since the previous
    // sample, in whole percent; -1 when the system time has not moved on.
    int32_t processorLoad(const ProcessTimes& now) const;

    const std::unique_ptr<ProcessUsageSource> m_usage;
    ProcessTimes m_last;
    uint32_t m_logCounter = 0;
    uint32_t m_lastMemoryMiB = 0;
    Level m_level = Normal;
};
