#pragma once
// The frame clock of a virtual board. Tick k falls at start + k frame periods of an exact
// rational rate, so a clock never drifts. Two kinds: a thread on the real steady clock, and
// a manual clock that tests advance tick by tick.

#include "sdk/vcard/VideoFormat.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace vcard {

struct ClockStats {
    uint64_t ticks = 0;   // ticks fired
    uint64_t late = 0;    // fired more than half a period after their time
    uint64_t skipped = 0; // never fired: the clock woke after the following tick's time was due
};

class Clock {
public:
    using TickFn = std::function<void(uint64_t tick)>;

    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock() = default;

    // Starts at tick 0 (a running clock restarts). `onTick` runs on the clock's thread (the
    // caller of `advance` for a manual clock) and must return quickly.
    virtual void start(const FrameRate& rate, TickFn onTick) = 0;
    // Returns once no tick runs any more (unless called from a tick).
    virtual void stop() = 0;
    virtual bool isManual() const = 0;
    virtual ClockStats stats() const = 0;
    // Time since the start in 1/timeScale seconds.
    virtual int64_t elapsed(int64_t timeScale) const = 0;
};

// Where a real clock reads the time and sleeps: the steady clock, or a fake in tests that
// decides how late each wake-up comes.
class TimeSource {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    TimeSource() = default;
    TimeSource(const TimeSource&) = delete;
    TimeSource& operator=(const TimeSource&) = delete;
    virtual ~TimeSource() = default;

    virtual TimePoint now() const = 0;
    // Sleeps on `wake` (whose mutex `lock` holds) until `deadline` or until `stopping` holds;
    // returns `stopping()`.
    virtual bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, TimePoint deadline,
                           const std::function<bool()>& stopping) = 0;
};

std::shared_ptr<TimeSource> steadyTimeSource();

// `boardName` names the thread and log lines of a real clock.
std::unique_ptr<Clock> createRealtimeClock(const std::string& boardName,
                                           std::shared_ptr<TimeSource> time = steadyTimeSource());

} // namespace vcard
