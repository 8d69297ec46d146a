/*
 * Supplies two clocks behind one interface: one waits on real time, the other compares a due time
 * with a counter that advance moves.
 */
#include "input/GeneratorClock.h"

namespace {

class SteadyGeneratorClock final : public GeneratorClock {
public:
    Duration now() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, Duration due,
                   const std::function<bool()>& stopped) override
    {
        return wake.wait_until(lock, std::chrono::steady_clock::time_point(due), stopped);
    }
};

} // namespace

std::shared_ptr<GeneratorClock> steadyGeneratorClock()
{
    static const auto clock = std::make_shared<SteadyGeneratorClock>();
    return clock;
}

GeneratorClock::Duration ManualGeneratorClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

// The caller's lock is held when m_mutex is taken, so code holding m_mutex must not wait for that
// lock. A stop is tested before the time and wins when both hold.
bool ManualGeneratorClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, Duration due,
                                     const std::function<bool()>& stopped)
{
    std::multiset<Duration>::iterator awaited;
    {
        std::lock_guard hold(m_mutex);
        awaited = m_awaited.insert(due);
    }
    bool isStopped = false;
    while (!(isStopped = stopped()) && now() < due)
        wake.wait_for(lock, std::chrono::milliseconds(1));
    std::lock_guard hold(m_mutex);
    // Erasing by iterator removes one entry, so another thread waiting for the same time keeps its
    // own.
    m_awaited.erase(awaited);
    return isStopped;
}

void ManualGeneratorClock::advance(Duration by)
{
    std::lock_guard lock(m_mutex);
    m_now += by;
}

bool ManualGeneratorClock::isAwaited() const
{
    std::lock_guard lock(m_mutex);
    // The earliest awaited time decides.
    return !m_awaited.empty() && *m_awaited.begin() > m_now;
}
