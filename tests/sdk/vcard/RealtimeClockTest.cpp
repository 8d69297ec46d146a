#include "../../support/Waiting.h"

#include "sdk/vcard/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <vector>

using namespace vcard;
using namespace std::chrono_literals;

namespace {

// A time that moves only when the clock sleeps: each wake-up comes as late after its deadline
// as the next entry of `oversleeps` says. Once the list is used up, the clock sleeps until it
// is stopped. Every call comes with the clock's mutex held.
class ScriptedTime final : public TimeSource {
public:
    explicit ScriptedTime(std::deque<std::chrono::nanoseconds> oversleeps) : oversleeps_(std::move(oversleeps)) {}

    TimePoint now() const override { return now_.load(); }

    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, TimePoint deadline,
                   const std::function<bool()>& stopping) override
    {
        deadlines_.push_back(deadline - kStart);
        if (oversleeps_.empty()) {
            wake.wait(lock, stopping);
            return true;
        }
        now_.store(deadline + oversleeps_.front());
        oversleeps_.pop_front();
        return stopping();
    }

    // The deadlines asked for, as time since the clock's start.
    std::vector<std::chrono::nanoseconds> deadlines_;

private:
    static constexpr TimePoint kStart{1h};
    std::atomic<TimePoint> now_{kStart};
    std::deque<std::chrono::nanoseconds> oversleeps_;
};

// The ticks a clock fired, for reading from the test thread.
struct Fired {
    std::mutex mutex;
    std::vector<uint64_t> ticks;

    Clock::TickFn recorder()
    {
        return [this](uint64_t tick) {
            std::lock_guard lock(mutex);
            ticks.push_back(tick);
        };
    }
    size_t count()
    {
        std::lock_guard lock(mutex);
        return ticks.size();
    }
};

} // namespace

// At 29.97 a period is 33366.7 us and a tick more than half of it behind counts as late.
TEST(RealtimeClock, LateTicksAreCountedAndOversleptOnesSkippedAtAbsoluteDeadlines)
{
    const FrameRate rate{30000, 1001};
    auto time = std::make_shared<ScriptedTime>(std::deque<std::chrono::nanoseconds>{
        0us,      // tick 0 on time
        20000us,  // tick 1 late
        10000us,  // tick 2 behind, but not late
        75000us,  // woke in tick 5's period: 3 and 4 are skipped, 5 fires
        40000us,  // woke in tick 7's period: 6 is skipped
        0us,      // tick 8 on time
        55000us,  // woke late in tick 10's period: 9 is skipped and 10 is late
    });
    auto clock = createRealtimeClock("test", time);
    Fired fired;
    clock->start(rate, fired.recorder());
    ASSERT_TRUE(waitWhileProgressing([&] { return fired.count() == 7; }, [&] { return fired.count(); }));
    clock->stop();

    EXPECT_EQ(fired.ticks, (std::vector<uint64_t>{0, 1, 2, 5, 7, 8, 10})); // one tick per wake-up, never a burst
    const auto stats = clock->stats();
    EXPECT_EQ(stats.ticks, 7u);
    EXPECT_EQ(stats.late, 2u);
    EXPECT_EQ(stats.skipped, 4u);
    // Each sleep aims at the next tick's own time from the start, however late the last wake-up.
    std::vector<std::chrono::nanoseconds> expected;
    for (uint64_t k : {0, 1, 2, 3, 6, 8, 9, 11})
        expected.push_back(frameStart(rate, k));
    EXPECT_EQ(time->deadlines_, expected);
    EXPECT_EQ(clock->elapsed(1'000'000), (frameStart(rate, 9) + 55000us) / 1us);
}

// The one test on the real clock: it checks only what no load can break, never when a tick came.
TEST(RealtimeClock, RealTicksArriveInOrderAndEveryTickIsFiredOrSkipped)
{
    const FrameRate rate{60000, 1001};
    auto clock = createRealtimeClock("test");
    Fired fired;
    clock->start(rate, fired.recorder());
    ASSERT_TRUE(waitWhileProgressing([&] { return fired.count() >= 3; }, [&] { return fired.count(); }));
    clock->stop();
    const auto stats = clock->stats();
    std::lock_guard lock(fired.mutex);
    EXPECT_EQ(std::adjacent_find(fired.ticks.begin(), fired.ticks.end(), std::greater_equal<>()), fired.ticks.end());
    EXPECT_EQ(stats.ticks, fired.ticks.size());
    EXPECT_EQ(stats.ticks + stats.skipped, fired.ticks.back() + 1);
}
