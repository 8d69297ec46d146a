#pragma once
// Waiting in tests. Tests wait for a condition or an event, never for an amount of time; the
// bounds below only turn a hang into a failure, so they are the same for every suite.

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

// A wait that must succeed: long enough for a sanitizer build on a loaded 2-core machine.
constexpr uint32_t kMustSucceedMs = 30000;
constexpr std::chrono::milliseconds kMustSucceed{kMustSucceedMs};
// A wait that must time out because nothing may happen (a negative check: it cannot fail a
// correct build, however slow the machine).
constexpr uint32_t kNothingHappensMs = 50;

// Polls until `ready` holds; false when it did not within `bound` (kMustSucceedMs unless the
// awaited thing is a whole program starting). Between polls it sleeps a little: on a 2-core
// machine a waiter that only yields takes a core from the threads it waits for.
inline bool spinUntil(const std::function<bool()>& ready, std::chrono::milliseconds bound = kMustSucceed)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}
