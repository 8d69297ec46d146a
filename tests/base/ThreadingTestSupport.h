#pragma once
// Helpers shared by the threading-core suites. Tests wait on events, never on time; the bound
// below only turns a hang into a failure.

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

// A wait that must succeed: long enough for a slow sanitizer build on 2 cores.
constexpr uint32_t kMustSucceedMs = 30000;
// A wait that must time out because nothing may happen (a negative check: it cannot fail a
// correct build, however slow the machine).
constexpr uint32_t kNothingHappensMs = 50;

// Yields until `ready` holds; false when it did not within kMustSucceedMs.
inline bool spinUntil(const std::function<bool()>& ready)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMustSucceedMs);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}
