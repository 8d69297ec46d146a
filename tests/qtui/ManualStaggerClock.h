#pragma once
// A clock of whole seconds that a test moves on by hand, and the staggered runs' timers on it:
// a timer started at second s with a gap of g ticks at s + g, s + 2g and so on, as the clock
// passes those seconds.

#include "qtui/ui/channel/StaggerTimer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ManualStaggerClock {
public:
    StaggerTimerMaker timerMaker()
    {
        return [this] { return std::unique_ptr<StaggerTimer>(new Timer(*this)); };
    }

    // Moves on one second at a time, ticking the timers due at each.
    void advance(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            ++m_now;
            const std::vector<Timer*> due = m_timers;
            for (Timer* timer : due)
                if (std::find(m_timers.begin(), m_timers.end(), timer) != m_timers.end())
                    timer->tickIfDue(m_now);
        }
    }
    int now() const { return m_now; }
    // Timers started and not yet stopped or gone.
    size_t running() const
    {
        return size_t(std::count_if(m_timers.begin(), m_timers.end(), [](Timer* t) { return t->running(); }));
    }

private:
    class Timer final : public StaggerTimer {
    public:
        explicit Timer(ManualStaggerClock& clock) : m_clock(clock) { m_clock.m_timers.push_back(this); }
        ~Timer() override { std::erase(m_clock.m_timers, this); }
        void start(int gapSeconds, std::function<void()> tick) override
        {
            m_gap = gapSeconds;
            m_startedAt = m_clock.m_now;
            m_tick = std::move(tick);
        }
        void stop() override { m_tick = nullptr; }
        bool running() const { return bool(m_tick); }
        void tickIfDue(int now)
        {
            if (!m_tick || m_gap <= 0 || (now - m_startedAt) % m_gap != 0)
                return;
            // A copy: the tick may stop this timer.
            const std::function<void()> tick = m_tick;
            tick();
        }

    private:
        ManualStaggerClock& m_clock;
        int m_gap = 0;
        int m_startedAt = 0;
        std::function<void()> m_tick;
    };

    std::vector<Timer*> m_timers;
    int m_now = 0;
};
