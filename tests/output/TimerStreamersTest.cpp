/*
 * Checks frame timing without a card: the pacer's arithmetic on fixed tick times, the real timer
 * of an output that shows nothing, and the queue of an output whose frames are pulled by a caller.
 * The pacer cases run on given times alone, while the timer test waits on real ticks counted
 * through a shared callback.
 */
#include "output/NoOutputStreamer.h"
#include "output/TickPacer.h"
#include "output/VirtualOutputStreamer.h"

#include "OutputTestStreamer.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

struct PacerCase {
    const char* name;
    double periodMs;
    // One tick per entry; intervals and catchUps hold the expected answer at the same index, so
    // the three lists need equal lengths.
    std::vector<double> tickTimes; // ms
    std::vector<uint32_t> intervals;
    std::vector<bool> catchUps;
};

class TickPacing : public ::testing::TestWithParam<PacerCase> {};

TEST_P(TickPacing, IntervalsKeepTicksOnTheAnchorGrid)
{
    // One pacer takes the whole sequence, since each answer depends on the anchor left by earlier
    // ticks. In the Ntsc case the tick at 1033 aims for 1000 + 2 * 33.37 = 1066.73, hence 34 ms;
    // the one at 1067 aims for 1100.1, hence 33.
    TickPacer pacer(GetParam().periodMs);
    std::vector<uint32_t> intervals;
    std::vector<bool> catchUps;
    for (double time : GetParam().tickTimes) {
        const TickPacer::Step step = pacer.tick(time);
        intervals.push_back(step.intervalMs);
        catchUps.push_back(step.catchUp);
    }
    EXPECT_EQ(intervals, GetParam().intervals);
    EXPECT_EQ(catchUps, GetParam().catchUps);
}

INSTANTIATE_TEST_SUITE_P(
    NoOutputStreamer, TickPacing,
    ::testing::Values(
        // 29.97: the first tick anchors and keeps 33 ms; later ticks mix 33 and 34 ms.
        PacerCase{"Ntsc", 1001.0 / 30, {1000, 1033, 1067, 1099}, {33, 34, 33, 34}, {false, false, false, false}},
        // 25: a tick 80 ms late asks for one catch-up frame, then 40 ms from a fresh anchor.
        PacerCase{"LateTick", 40, {0, 40, 160, 200}, {40, 40, 40, 40}, {false, false, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

class CountingCallback final : public TessarayOutputStreamerCallback {
public:
    void frameSync() override { ++ticks; }
    // Atomic because the timer thread increments it while the test thread reads it.
    std::atomic<int> ticks{0};
};

TEST(NoOutputStreamer, TicksUntilStopAndNeverAfterIt)
{
    NoOutputStreamer output(0, 1, 3, 0);
    CountingCallback clock;
    TessarayOutputStreamerSettings settings;
    settings.resolution = 1;
    // Fills width, height and interlaced from the resolution, so it has to come before the row
    // bytes and size computed from them.
    getFrameGeometry(settings.width, settings.height, settings.interlaced, 1);
    settings.frameRate = 7; // 60
    settings.pixelFormat = 1;
    settings.rowBytes = getPitch(1, settings.width);
    ASSERT_EQ(output.open(settings, &clock), 0);
    TessarayVideoFrameBuffer* device = output.allocVideoFrame();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->size(), uint64_t(settings.rowBytes) * settings.height);
    output.freeVideoFrame(device);
    EXPECT_EQ(output.sendFrame(nullptr), -8);

    ASSERT_EQ(output.run(), 0);
    ASSERT_TRUE(spinUntil([&] { return clock.ticks.load() >= 3; }));
    ASSERT_EQ(output.stop(), 0);
    // Read only after stop has returned; a tick arriving during the sleep below would make the
    // counts differ.
    const int stopped = clock.ticks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(kNothingHappensMs));
    EXPECT_EQ(clock.ticks.load(), stopped) << "stop returns once the timer thread has ended";
    EXPECT_FALSE(output.isRunning());
}

TEST(VirtualOutputStreamer, TakesTheOldestAndKeepsOnlyTheNewestOfTheRest)
{
    OutputTestStreamer target;
    VirtualOutputStreamer output(2, &target);
    CountingCallback channel;
    EXPECT_EQ(output.open({}, &channel), 0);
    EXPECT_FALSE(output.isOpen());
    for (uint64_t id = 1; id <= 5; ++id)
        output.sendFrame(std::make_shared<TessarayFrame>(id));
    // Capturing starts after the five sends, so the drop message has to come from the first take:
    // it returns 1, discards 2, 3 and 4, and leaves 5.
    LogCapture log;
    EXPECT_EQ(output.takeFrame()->frameId(), 1u);
    EXPECT_NE(log.text().find("VirtOut[2]: dropped 3 frames"), std::string::npos);
    EXPECT_EQ(output.takeFrame()->frameId(), 5u);
    EXPECT_FALSE(output.takeFrame());
    output.notifyFrameSync();
    // Exactly one tick also shows that neither sending nor taking frames signals the channel.
    EXPECT_EQ(channel.ticks.load(), 1);
}

} // namespace
