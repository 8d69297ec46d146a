#pragma once
// Measures how long something took, in milliseconds, on the monotonic clock.

#include <chrono>

class TessarayStopwatch {
public:
    void start() { m_start = std::chrono::steady_clock::now(); }
    // Milliseconds since the last start (since construction when never started).
    float elapsedMs() const
    {
        return std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
