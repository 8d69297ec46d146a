/*
 * Hands out tick numbers on the caller's thread, with the mutex held to take the callback and
 * number but not while the callback runs.
 */
#include "sdk/vcard/ManualClock.h"

namespace vcard {

void ManualClock::start(const FrameRate& rate, TickFn onTick)
{
    std::lock_guard lock(mutex_);
    rate_ = rate;
    onTick_ = std::move(onTick);
    running_ = true;
    next_ = 0;
}

void ManualClock::stop()
{
    std::lock_guard lock(mutex_);
    running_ = false;
    onTick_ = nullptr;
}

ClockStats ManualClock::stats() const
{
    std::lock_guard lock(mutex_);
    return ClockStats{fired_, 0, 0};
}

int64_t ManualClock::elapsed(int64_t timeScale) const
{
    std::lock_guard lock(mutex_);
    return next_ ? frameStartIn(rate_, next_ - 1, timeScale) : 0;
}

uint64_t ManualClock::advance(uint64_t n)
{
    uint64_t done = 0;
    for (; done < n; ++done) {
        TickFn fn;
        uint64_t tick = 0;
        {
            std::lock_guard lock(mutex_);
            if (!running_)
                break;
            // Copied so that the call below needs no lock; the callback may itself call stop,
            // stats or elapsed.
            fn = onTick_;
            tick = next_++;
            ++fired_;
        }
        fn(tick);
    }
    return done;
}

} // namespace vcard
