/*
 * Regulates a fan through an index port and a data port: a loop reads the temperature, works out a
 * speed, writes it when it differs and may log the cycle. FanControl holds this logic and is given
 * both the ports and the function it waits with. FanControlThread runs it on a thread and supplies
 * a wait that its destructor can cut short. Temperature and speed are atomic so that other threads
 * can read them through control() meanwhile.
 */
#include "system/FanControl.h"

#include "base/SystemInfo.h"
#include "base/TessarayDbg.h"
#include "utils/Prefs.h"
#include "utils/PrefsFlags.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int32_t kSetPoint = 95;
constexpr int32_t kStepPerDegree = 11;
constexpr int32_t kLowestSpeed = 10;
constexpr int32_t kHighestSpeed = 255;

// In the working folder.
constexpr const char* kLogFileName = "fanlog.txt";

constexpr int kStartDelayMs = 2000;
constexpr int kCycleMs = 10000;

// The lowest thread priority, as a nice value: a few port accesses every 10 s need no more.
constexpr int kLowestNice = 10;

id_t currentThreadId()
{
    // Linux keeps a nice value per thread, and setpriority with a thread id changes that thread
    // alone. The process id would reach the main thread instead.
    return static_cast<id_t>(gettid());
}

} // namespace

uint8_t fanModeSpeed(int32_t mode)
{
    switch (mode) {
    case 1:
        return 10;
    case 3:
        return 255;
    default:
        return 112;
    }
}

int32_t idleFanSpeedMode()
{
    return kFanModeAutomatic;
}

bool isFanLogEnabled()
{
    return readPrefsInt("fan_log", 0) == 1;
}

FanControl::FanControl(FanPortIo& ports, Options options) : m_ports(ports), m_options(std::move(options)) {}

FanControl::~FanControl()
{
    // Still open only if run did not get to its end, since run closes the file and clears the
    // pointer.
    if (m_log)
        std::fclose(m_log);
}

// The data port reaches whichever register the index port last named. The bank must therefore be
// chosen first, and the index is left on `reg` for the caller's next data access.
void FanControl::selectRegister(uint8_t bank, uint8_t reg)
{
    m_ports.writePort(kFanIndexPort, kFanBankSelectRegister);
    m_ports.writePort(kFanDataPort, bank);
    m_ports.writePort(kFanIndexPort, reg);
}

int32_t FanControl::readFanTemperature()
{
    selectRegister(kFanTemperatureRegister.first, kFanTemperatureRegister.second);
    m_temperature = m_ports.readPort(kFanDataPort);
    return m_temperature;
}

void FanControl::setFanSpeed(uint8_t value)
{
    selectRegister(kFanSpeedControlRegister.first, kFanSpeedControlRegister.second);
    m_ports.writePort(kFanDataPort, 0x01);
    // Only the index is written here, so the speed register is reached in the bank selected for
    // the control register above.
    m_ports.writePort(kFanIndexPort, kFanSpeedRegister.second);
    m_ports.writePort(kFanDataPort, value);
    m_speed = value;
}

void FanControl::setFanMode(int32_t mode)
{
    // A repeated mode costs no port access. The flag makes the first call write whatever the mode
    // is.
    if (m_modeApplied && mode == m_mode)
        return;
    setFanSpeed(fanModeSpeed(mode));
    m_mode = mode;
    m_modeApplied = true;
}

void FanControl::regulate(int32_t mode, int32_t& automaticSpeed)
{
    if (mode != kFanModeAutomatic) {
        setFanMode(mode);
        return;
    }
    // The step is added to the current speed, so it builds up from cycle to cycle. At 97 degrees
    // and speed 112 the result is 2 * 11 + 112 = 134; at 80 degrees it is -165 + 112 = -53, raised
    // to 10. The clamp also keeps the value within the uint8_t it is cast to.
    automaticSpeed =
        std::clamp((m_temperature - kSetPoint) * kStepPerDegree + m_speed, kLowestSpeed, kHighestSpeed);
    if (automaticSpeed != m_speed)
        setFanSpeed(static_cast<uint8_t>(automaticSpeed));
    // Recorded so that a later fixed mode is written even when it is the one applied before
    // the automatic mode moved the speed away from it.
    m_mode = kFanModeAutomatic;
}

void FanControl::writeLogLine(int32_t automaticSpeed)
{
    if (!isFanLogEnabled())
        return;
    // Opened at the first line to be written, which empties a log left from before. If opening
    // fails, the next cycle tries again. Switching the preference off and on during a run
    // continues the same file.
    if (!m_log)
        m_log = std::fopen(kLogFileName, "w");
    if (!m_log)
        return;
    std::fprintf(m_log, "%d\t%d\n", static_cast<int>(m_temperature), static_cast<int>(automaticSpeed));
    // Each line is readable while the thread runs.
    std::fflush(m_log);
}

uint32_t FanControl::run()
{
    if (!m_ports.initialize()) {
        TSY_LOG("no winbond io - are you running win64 ?");
        return 1;
    }
    if (setpriority(PRIO_PROCESS, currentThreadId(), kLowestNice) != 0)
        TSY_LOG("Fan ctrl: Failed to set thread priority(error=%d)", errno);
    TSY_LOG("Fan ctrl: thread priority is 0x%x",
            static_cast<unsigned>(getpriority(PRIO_PROCESS, currentThreadId())));

    if (m_options.pause(kStartDelayMs)) {
        const int32_t initialMode = m_options.mode();
        TSY_LOG("Fan ctrl: Setting initial fan speed mode to %d", initialMode);
        // Must come before the loop: automatic mode gets speed 112 here, which gives regulate a
        // real speed to step from instead of the initial -1.
        setFanMode(initialMode);
        // Only the value logged until the automatic mode first runs.
        int32_t automaticSpeed = kLowestSpeed;
        do {
            TSY_LOG("FIXME: check if we are recording");
            const int32_t mode = m_options.mode();
            // regulate works from the stored temperature, so the reading has to come first.
            readFanTemperature();
            regulate(mode, automaticSpeed);
            writeLogLine(automaticSpeed);
        } while (m_options.pause(kCycleMs));
    }

    // Going back to a lower nice value can be refused to an unprivileged process; that is logged
    // and the thread ends as usual.
    if (setpriority(PRIO_PROCESS, currentThreadId(), 0) != 0)
        TSY_LOG("Temp mon thread: Failed to end background mode (%d)\n", errno);
    if (m_log) {
        std::fclose(m_log);
        m_log = nullptr;
    }
    TSY_LOG("Fan thread exiting.");
    return 1;
}

FanControlThread::FanControlThread(std::unique_ptr<FanPortIo> ports, FanControl::Options options)
    : m_ports(std::move(ports)),
      m_control(*m_ports, [&] {
          // Replaces any pause the caller passed. It uses m_lock and m_wake, which are constructed
          // after m_control, so it must not be called until the constructor body starts the
          // thread.
          options.pause = [this](int ms) { return pause(ms); };
          return std::move(options);
      }())
{
    m_thread = std::thread([this] { m_control.run(); });
}

FanControlThread::~FanControlThread()
{
    {
        // Setting the flag under the lock keeps the change from falling between the waiting
        // thread's check and its sleep, where the wake-up would be lost.
        const std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    // The thread uses the ports and m_control, so it must have ended before the members are
    // destroyed.
    m_thread.join();
}

bool FanControlThread::pause(int ms)
{
    std::unique_lock<std::mutex> hold(m_lock);
    // wait_for returns the predicate's value: false after a full wait, so pause returns true, and
    // true once stopping is set. Spurious wake-ups do not shorten the wait, and a stop requested
    // earlier returns at once.
    return !m_wake.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

bool isFanControlWanted()
{
    return isWinbondEnabled() && !isVlOrVjHardware();
}

std::unique_ptr<FanControlThread> startFanControl()
{
    if (!isFanControlWanted())
        return nullptr;
    return std::make_unique<FanControlThread>(makeWorkstationFanPortIo());
}
