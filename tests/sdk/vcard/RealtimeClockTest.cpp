#include "sdk/vcard/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vcard;

// The one test on the real clock: short, and tolerant of a loaded machine.
TEST(RealtimeClock, TicksAtTheRateWithoutDrift)
{
    const FrameRate rate{60000, 1001};
    auto clock = createRealtimeClock("test");
    std::atomic<uint64_t> fired{0};
    std::atomic<uint64_t> last{0};
    const auto start = std::chrono::steady_clock::now();
    clock->start(rate, [&](uint64_t tick) {
        fired.fetch_add(1);
        last.store(tick);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const uint64_t lastTick = last.load();
    clock->stop();
    const auto stats = clock->stats();
    // The tick numbers follow real time; a slow machine may skip some but never runs ahead.
    const double expected = std::chrono::duration<double>(elapsed).count() * 60000 / 1001;
    EXPECT_NEAR(static_cast<double>(lastTick + 1), expected, 1.5);
    EXPECT_EQ(stats.ticks + stats.skipped, lastTick + 1);
    EXPECT_EQ(stats.ticks, fired.load());
    EXPECT_GT(stats.ticks, lastTick / 2);
    EXPECT_GT(clock->elapsed(1000), 1400);
}
