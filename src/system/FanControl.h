#pragma once
// The case-fan regulation: every 10 seconds the thread reads the hardware monitor's temperature
// and either applies a fixed fan speed or steps the speed towards 95 degrees Celsius, 11 speed
// units per degree away from it. While prefs.ini "fan_log" is 1 each cycle writes
// "<temperature>\t<automatic speed>" to "fanlog.txt" in the working folder.

#include "system/FanPortIo.h"
#include "system/FanRegisters.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Fan-speed modes: 0 automatic, 1 low, 2 medium, 3 full.
constexpr int32_t kFanModeAutomatic = 0;
// The speed register value of a mode; every mode other than low and full is medium (112).
uint8_t fanModeSpeed(int32_t mode);

// The idle fan-speed mode the regulation follows: automatic, as nothing chooses another.
int32_t idleFanSpeedMode();

// prefs.ini "fan_log" is 1, read afresh each time.
bool isFanLogEnabled();

class FanControl {
public:
    struct Options {
        std::function<int32_t()> mode = idleFanSpeedMode;
        // Waits `ms`; false when the regulation is to end.
        std::function<bool(int ms)> pause;
    };
    FanControl(FanPortIo& ports, Options options);
    ~FanControl();
    FanControl(const FanControl&) = delete;
    FanControl& operator=(const FanControl&) = delete;

    // The thread's body: runs until the pause says to end; 1.
    uint32_t run();

    int32_t readFanTemperature();
    void setFanSpeed(uint8_t value);
    void setFanMode(int32_t mode);

    int32_t fanTemperature() const { return m_temperature; }
    int32_t getFanSpeed() const { return m_speed; }

private:
    void selectRegister(uint8_t bank, uint8_t reg);
    void regulate(int32_t mode, int32_t& automaticSpeed);
    void writeLogLine(int32_t automaticSpeed);

    FanPortIo& m_ports;
    Options m_options;
    std::atomic<int32_t> m_temperature{-1};
    std::atomic<int32_t> m_speed{-1};
    int32_t m_mode = -1;
    bool m_modeApplied = false;
    std::FILE* m_log = nullptr;
};

// The regulation on its own thread, from construction until destruction, which ends it at once
// (it would otherwise notice the end only after its current 10 s pause) and waits for it.
class FanControlThread {
public:
    explicit FanControlThread(std::unique_ptr<FanPortIo> ports, FanControl::Options options = {});
    ~FanControlThread();
    FanControlThread(const FanControlThread&) = delete;
    FanControlThread& operator=(const FanControlThread&) = delete;

    const FanControl& control() const { return m_control; }

private:
    bool pause(int ms);

    std::unique_ptr<FanPortIo> m_ports;
    FanControl m_control;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

// The regulation runs when prefs.ini "winbond_off" is 0 and the machine is neither VJ nor VL.
bool isFanControlWanted();
// Start-up's fan thread over the workstation's port I/O; null when it is not wanted.
std::unique_ptr<FanControlThread> startFanControl();
