#pragma once
// Waiting in tests. Tests wait for a condition or an event, never for an amount of time; the
// bounds below only turn a hang into a failure, so they are the same for every suite.
//
// A bound fails a wait only when nothing moved for that long. Work whose length grows with the
// machine's load (frames encoded, recorded or played, a file written, a position reached, a queue
// drained) is waited for with waitWhileProgressing on that work's own counter: a slow machine
// makes the counter move slowly, a hang stops it. A wait for one single event (a thread started,
// a callback ran once, a window shown) has only one step, so its bound is already a bound on no
// progress: spinUntil and an event's wait(kMustSucceedMs) serve for those.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// How long a wait may see nothing move: a single event or one step of work, on a loaded 2-core
// machine running sanitizer builds of several suites at once. It never bounds the whole of a
// work whose length grows.
constexpr uint32_t kMustSucceedMs = 60000;
constexpr std::chrono::milliseconds kMustSucceed{kMustSucceedMs};
// A wait that must time out because nothing may happen (a negative check: it cannot fail a
// correct build, however slow the machine).
constexpr uint32_t kNothingHappensMs = 50;

// Between polls a waiter sleeps a little: on a 2-core machine a waiter that only yields takes a
// core from the threads it waits for.
inline void pauseBetweenPolls()
{
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// Polls until `ready` holds; false when it did not within `bound` (kMustSucceedMs unless the
// awaited thing is a whole program starting). For a single event only.
inline bool spinUntil(const std::function<bool()>& ready, std::chrono::milliseconds bound = kMustSucceed)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        pauseBetweenPolls();
    }
    return true;
}

// Polls until `ready` holds; false when the value that `progress` returns (a frame count, a
// position, a queue depth, or a tuple of them) stayed the same for `stall`. However long the
// work takes in all, the wait goes on while it moves.
template <class Progress>
bool waitWhileProgressing(const std::function<bool()>& ready, const Progress& progress,
                          std::chrono::milliseconds stall = kMustSucceed)
{
    auto seen = progress();
    auto movedAt = std::chrono::steady_clock::now();
    while (!ready()) {
        const auto now = std::chrono::steady_clock::now();
        if (auto latest = progress(); latest != seen) {
            seen = latest;
            movedAt = now;
        } else if (now - movedAt > stall) {
            return false;
        }
        pauseBetweenPolls();
    }
    return true;
}

// The same wait on a condition variable that is notified at every change, `lock` held.
template <class Progress>
bool waitWhileProgressing(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                          const std::function<bool()>& ready, const Progress& progress,
                          std::chrono::milliseconds stall = kMustSucceed)
{
    while (!ready()) {
        const auto seen = progress();
        if (!changed.wait_for(lock, stall, [&] { return ready() || progress() != seen; }))
            return false;
    }
    return true;
}
