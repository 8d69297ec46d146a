/*
 * Checks one card's temperatures and fan on a timer and turns the readings into signals. start
 * needs a monitor set beforehand, and setMonitor is ignored while the timer runs, so the card
 * cannot be exchanged during a run. Each tick goes from onTimer to checkTemperatures, where
 * classify judges core and board apart, and then to the fan; acting on the signals is left to
 * whatever is connected to them.
 */
#include "system/TessarayCardOverheatingGuard.h"

#include "base/TessarayDbg.h"
#include "system/MachinePower.h"
#include "utils/Prefs.h"
#include "videoio/TessarayCardStateMonitor.h"

namespace {

enum class TemperatureState { Normal, NearLimit, Critical };

// How close to the limit a reading counts as near it, in degrees.
constexpr uint32_t kNearLimitMargin = 10;

// A sensor that answers 0 cannot be read, which is as dangerous as a hot one. Unsigned, so a
// negative limit or reading from the card compares as very large rather than as cool.
TemperatureState classify(bool checked, bool present, uint32_t reading, uint32_t limit)
{
    if (!checked || !present)
        return TemperatureState::Normal;
    // With a limit of 90, a reading of 90 is critical, 80 to 89 is near the limit and 79 is
    // normal. The subtraction below cannot wrap, as a reading at or over the limit has already
    // returned.
    if (reading == 0 || reading >= limit)
        return TemperatureState::Critical;
    return limit - reading <= kNearLimitMargin ? TemperatureState::NearLimit : TemperatureState::Normal;
}

} // namespace

TessarayCardOverheatingGuard::TessarayCardOverheatingGuard(QObject* parent) : QObject(parent), m_timer(this)
{
    // The timer was made a child of the guard, so it follows when the guard is moved to another
    // thread.
    m_timer.setInterval(kCheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TessarayCardOverheatingGuard::onTimer);
}

void TessarayCardOverheatingGuard::setMonitor(TessarayCardStateMonitor* monitor)
{
    if (!m_timer.isActive())
        m_monitor = monitor;
}

void TessarayCardOverheatingGuard::start()
{
    // The first check comes a full interval after this, not at once.
    if (m_monitor && !m_timer.isActive())
        m_timer.start();
}

void TessarayCardOverheatingGuard::stop()
{
    if (m_timer.isActive())
        m_timer.stop();
}

bool TessarayCardOverheatingGuard::isRunning() const
{
    return m_timer.isActive();
}

void TessarayCardOverheatingGuard::onTimer()
{
    if (!m_monitor)
        return;
    checkTemperatures();
    if (m_checkFanSpeed && m_monitor->fanSpeed() == 0) {
        TSY_LOG("Overheating[%d]: fan speed is 0 RPM!", static_cast<int>(m_monitor->deviceIndex()));
        emit onFanSpeedFailed();
    }
}

void TessarayCardOverheatingGuard::onPCShutdown()
{
    // -1 in the log stands for no monitor.
    const int index = m_monitor ? static_cast<int>(m_monitor->deviceIndex()) : -1;
    TSY_LOG("Overheating[%d]: automatic shutdowning of the PC", index);
    shutdownPC();
}

void TessarayCardOverheatingGuard::checkTemperatures()
{
    TessarayCardStateMonitor& card = *m_monitor;
    const TemperatureState core =
        classify(m_checkCoreTemperature, card.hasCoreTemperature(), static_cast<uint32_t>(card.coreTemperature()),
                 static_cast<uint32_t>(card.coreTemperatureLimit()));
    const TemperatureState board =
        classify(m_checkBoardTemperature, card.hasBoardTemperature(), static_cast<uint32_t>(card.boardTemperature()),
                 static_cast<uint32_t>(card.boardTemperatureLimit()));
    const bool debug = openPrefsIni()->value(QStringLiteral("debug/coretemp_log"), 0).toInt() != 0;
    const int index = static_cast<int>(card.deviceIndex());

    if (core == TemperatureState::Critical || board == TemperatureState::Critical) {
        TSY_LOG("Overheating[%d]: critical overheating! Core temperature: %d Board temperature: %d Fan speed: %d",
                index, card.coreTemperature(), card.boardTemperature(), card.fanSpeed());
        // The timer stops before onPanic is emitted, so a directly connected slot finds isRunning
        // false. Without m_stopOnCritical the timer runs on, and onPanic comes again with each
        // check that is still critical.
        if (m_stopOnCritical && m_timer.isActive())
            m_timer.stop();
        // A card past its limit keeps recording unless someone stops it; the interface does.
        emit onPanic();
    } else if ((core == TemperatureState::NearLimit || board == TemperatureState::NearLimit) && debug) {
        TSY_LOG("Overheating[%d]: panic overheating! Core temperature: %d Board temperature: %d Fan speed: %d",
                index, card.coreTemperature(), card.boardTemperature(), card.fanSpeed());
    }
}
