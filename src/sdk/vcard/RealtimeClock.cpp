#include "sdk/vcard/Clock.h"

#include "base/TessarayDbg.h"
#include "sdk/vcard/CallbackWorker.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vcard {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Ticks on its own thread at absolute deadlines. A tick that fires late is counted; when the
// thread wakes after the next deadline has passed too, the ticks in between are skipped and
// counted rather than fired in a burst, so consumers see a gap in the tick numbers.
class RealtimeClock final : public Clock {
public:
    explicit RealtimeClock(std::string name) : name_(std::move(name)) {}
    ~RealtimeClock() override { stop(); }

    void start(const FrameRate& rate, TickFn onTick) override
    {
        stop();
        std::lock_guard lock(mutex_);
        rate_ = rate;
        stopping_ = false;
        startTime_ = SteadyClock::now();
        thread_ = std::thread([this, fn = std::move(onTick)] { run(fn); });
    }

    void stop() override
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_all();
        }
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
            thread_.join();
    }

    bool isManual() const override { return false; }

    ClockStats stats() const override
    {
        std::lock_guard lock(mutex_);
        return stats_;
    }

    int64_t elapsed(int64_t timeScale) const override
    {
        std::lock_guard lock(mutex_);
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - startTime_).count();
        return static_cast<int64_t>(static_cast<__int128>(ns) * timeScale / 1'000'000'000);
    }

private:
    // The last tick whose time is not after `since` the start.
    uint64_t dueTick(std::chrono::nanoseconds since) const
    {
        const auto k = static_cast<uint64_t>(static_cast<__int128>(since.count()) * rate_.num
                                             / (static_cast<__int128>(rate_.den) * 1'000'000'000));
        return frameStart(rate_, k) > since ? k - 1 : k;
    }

    void run(const TickFn& onTick)
    {
        setCurrentThreadName(name_ + "Clk");
        const auto period = frameStart(rate_, 1);
        uint64_t k = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            const auto deadline = startTime_ + frameStart(rate_, k);
            if (wake_.wait_until(lock, deadline, [&] { return stopping_; }))
                return;
            const auto since = SteadyClock::now() - startTime_;
            const uint64_t due = dueTick(std::chrono::duration_cast<std::chrono::nanoseconds>(since));
            if (due > k) {
                stats_.skipped += due - k;
                report("skipped", due - k, since - frameStart(rate_, k));
                k = due;
            }
            const auto lateness = since - frameStart(rate_, k);
            if (lateness > period / 2) {
                ++stats_.late;
                report("late", 1, lateness);
            }
            ++stats_.ticks;
            lock.unlock();
            onTick(k++);
            lock.lock();
        }
    }

    void report(const char* what, uint64_t count, SteadyClock::duration behind)
    {
        if (reports_++ % 100 != 0)
            return;
        TSY_LOG("%s clock: %llu tick(s) %s, %.1f ms behind (%llu late, %llu skipped so far)", name_.c_str(),
                static_cast<unsigned long long>(count), what,
                std::chrono::duration<double, std::milli>(behind).count(),
                static_cast<unsigned long long>(stats_.late), static_cast<unsigned long long>(stats_.skipped));
    }

    const std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    FrameRate rate_;
    SteadyClock::time_point startTime_;
    bool stopping_ = false;
    ClockStats stats_;
    uint64_t reports_ = 0;
};

} // namespace

std::unique_ptr<Clock> createRealtimeClock(const std::string& boardName)
{
    return std::make_unique<RealtimeClock>(boardName);
}

} // namespace vcard
