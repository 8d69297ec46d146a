#pragma once
// The time the test-signal generator paces its frames by: the steady clock, or a manual clock
// that moves only when told, so that tests can count frames exactly.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

class GeneratorClock {
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~GeneratorClock() = default;
    // The time since the clock's own origin.
    virtual Duration now() const = 0;
    // With `lock` held on entry and on return: waits on `wake` until the time reaches `due` or
    // `stopped` holds; true when stopped.
    virtual bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, Duration due,
                           const std::function<bool()>& stopped) = 0;
};

// The steady clock of the system.
std::shared_ptr<GeneratorClock> steadyGeneratorClock();

// Starts at 0 and moves only by `advance`, from any thread.
class ManualGeneratorClock final : public GeneratorClock {
public:
    Duration now() const override;
    // Looks at the time again every millisecond of real time: a waiter sees an advance without
    // the clock having to know whom to wake.
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, Duration due,
                   const std::function<bool()>& stopped) override;
    void advance(Duration by);
    // Whether a thread waits for a time the clock has not reached: a source it paces has then
    // handed over every frame that fell due. False while no thread waits.
    bool isAwaited() const;

private:
    mutable std::mutex m_mutex;
    Duration m_now{0};
    std::multiset<Duration> m_awaited; // the times the waiting threads wait for
};
