/*
 * Runs a thread that sleeps until absolute deadlines and calls the tick callback with the mutex
 * released. start sets the rate and start time that the thread works from, and stop raises a flag
 * that the wait checks. Time is read and waited for through a TimeSource, so the same loop can run
 * on another notion of time.
 */
#include "sdk/vcard/Clock.h"

#include "base/TessarayDbg.h"
#include "sdk/vcard/CallbackWorker.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vcard {

namespace {

class SteadyTimeSource final : public TimeSource {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, TimePoint deadline,
                   const std::function<bool()>& stopping) override
    {
        // With a predicate, wait_until returns the predicate's value: true when stopping, false
        // when the deadline came first.
        return wake.wait_until(lock, deadline, stopping);
    }
};

// Ticks on its own thread at absolute deadlines. A tick that fires late is counted; when the
// thread wakes after the next deadline has passed too, the ticks in between are skipped and
// counted rather than fired in a burst, so consumers see a gap in the tick numbers.
class RealtimeClock final : public Clock {
public:
    RealtimeClock(std::string name, std::shared_ptr<TimeSource> time) : name_(std::move(name)), time_(std::move(time))
    {
    }
    ~RealtimeClock() override { stop(); }

    void start(const FrameRate& rate, TickFn onTick) override
    {
        stop();
        std::lock_guard lock(mutex_);
        // Set before the thread exists, because run reads the rate for its period before it takes
        // the lock. The statistics are not reset, so they go on counting across a restart while
        // tick numbers begin at 0 again.
        rate_ = rate;
        stopping_ = false;
        startTime_ = time_->now();
        thread_ = std::thread([this, fn = std::move(onTick)] { run(fn); });
    }

    void stop() override
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_all();
        }
        // A callback may call stop on the clock's own thread, which cannot join itself; the loop
        // then ends at its next wait.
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
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(time_->now() - startTime_).count();
        // The product can pass 64 bits: a day is 8.64e13 ns, which at a time scale of 240000 gives
        // about 2.1e19.
        return static_cast<int64_t>(static_cast<__int128>(ns) * timeScale / 1'000'000'000);
    }

private:
    // The last tick whose time is not after `since` the start.
    uint64_t dueTick(std::chrono::nanoseconds since) const
    {
        const auto k = static_cast<uint64_t>(static_cast<__int128>(since.count()) * rate_.num
                                             / (static_cast<__int128>(rate_.den) * 1'000'000'000));
        // The division truncates: at 50 fps, 105 ms gives 5.25, hence tick 5. Should frameStart
        // place that tick after `since`, the one before it is due.
        return frameStart(rate_, k) > since ? k - 1 : k;
    }

    void run(const TickFn& onTick)
    {
        setCurrentThreadName(name_ + "Clk");
        const auto period = frameStart(rate_, 1);
        uint64_t k = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            // Counted from the start and not from the last wake, so lateness does not add up over
            // time.
            const auto deadline = startTime_ + frameStart(rate_, k);
            if (time_->waitUntil(lock, wake_, deadline, [this] { return stopping_; }))
                return;
            const auto since = time_->now() - startTime_;
            const uint64_t due = dueTick(std::chrono::duration_cast<std::chrono::nanoseconds>(since));
            // At 50 fps, a thread waiting for tick 5 (100 ms) that wakes at 165 ms finds tick 8
            // due: 5, 6 and 7 count as skipped and 8 fires.
            if (due > k) {
                stats_.skipped += due - k;
                report("skipped", due - k, since - frameStart(rate_, k));
                k = due;
            }
            // Measured against the tick about to fire, after the jump above: 5 ms in that example,
            // under the 10 ms limit, so tick 8 is not late.
            const auto lateness = since - frameStart(rate_, k);
            if (lateness > period / 2) {
                ++stats_.late;
                report("late", 1, lateness);
            }
            ++stats_.ticks;
            // Released so that the callback can call stats, elapsed or stop. If it overruns, the
            // next wait returns at once and the skip test catches up.
            lock.unlock();
            onTick(k++);
            lock.lock();
        }
    }

    void report(const char* what, uint64_t count, std::chrono::nanoseconds behind)
    {
        // Late and skipped reports share this counter, and the 1st, 101st, 201st and so on are
        // logged. The caller holds the mutex, which guards it.
        if (reports_++ % 100 != 0)
            return;
        TSY_LOG("%s clock: %llu tick(s) %s, %.1f ms behind (%llu late, %llu skipped so far)", name_.c_str(),
                static_cast<unsigned long long>(count), what,
                std::chrono::duration<double, std::milli>(behind).count(),
                static_cast<unsigned long long>(stats_.late), static_cast<unsigned long long>(stats_.skipped));
    }

    const std::string name_;
    const std::shared_ptr<TimeSource> time_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    FrameRate rate_;
    TimeSource::TimePoint startTime_;
    bool stopping_ = false;
    ClockStats stats_;
    uint64_t reports_ = 0;
};

} // namespace

std::shared_ptr<TimeSource> steadyTimeSource()
{
    static const auto steady = std::make_shared<SteadyTimeSource>();
    return steady;
}

std::unique_ptr<Clock> createRealtimeClock(const std::string& boardName, std::shared_ptr<TimeSource> time)
{
    return std::make_unique<RealtimeClock>(boardName, std::move(time));
}

} // namespace vcard
