#pragma once
// A clock that ticks only when told: every tick runs to the end, callbacks included, before
// `advance` goes on, so frame counts in tests are exact.

#include "sdk/vcard/Clock.h"

#include <mutex>

namespace vcard {

class ManualClock final : public Clock {
public:
    void start(const FrameRate& rate, TickFn onTick) override;
    void stop() override;
    bool isManual() const override { return true; }
    ClockStats stats() const override;
    int64_t elapsed(int64_t timeScale) const override;

    // Fires up to n ticks; fewer when the clock is stopped meanwhile. Returns the ticks fired.
    uint64_t advance(uint64_t n);

private:
    mutable std::mutex mutex_;
    FrameRate rate_;
    TickFn onTick_;
    bool running_ = false;
    uint64_t next_ = 0; // the next tick to fire
    uint64_t fired_ = 0;
};

} // namespace vcard
