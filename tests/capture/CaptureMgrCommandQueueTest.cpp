// The record commands waiting for frames: presses that cannot change the state do not queue,
// a full queue refuses a command with a result the caller sees, and a stop is always taken and
// applied at once, also behind a storm of presses while frames keep coming.

#include "CaptureMgrTestRig.h"

#include "capture/CaptureResults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using capturetest::ChannelRig;
using capturetest::framesInFile;

// Brings a loaded channel into `state`: LOADED, RECORDING or PAUSED.
void reach(ChannelRig& channel, CaptureState state)
{
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    if (state == CaptureState::LOADED)
        return;
    channel.manager().record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::RECORDING));
    if (state == CaptureState::PAUSED) {
        channel.manager().pauseRecord();
        ASSERT_TRUE(channel.feedUntil(CaptureState::PAUSED));
    }
}

// Presses by letter: R record, W record wait, P pause, U resume, B segment break, S stop.
void press(TessarayCaptureMgr& manager, char key)
{
    switch (key) {
    case 'R': manager.record(); break;
    case 'W': manager.waitForRecord(); break;
    case 'P': manager.pauseRecord(); break;
    case 'U': manager.resumeRecord(); break;
    case 'B': manager.segmentBreak(); break;
    case 'S': manager.stopRecord(); break;
    default: FAIL() << key;
    }
}

struct PressCase {
    const char* name;
    CaptureState from;
    const char* presses; // all before a frame comes
    size_t queued; // of them
    CaptureState settled; // once the queued ones have applied
};

class PressesBetweenFrames : public testing::TestWithParam<PressCase> {};

TEST_P(PressesBetweenFrames, QueueOnlyWhenTheyChangeTheStateTheyWillMeet)
{
    const PressCase& c = GetParam();
    FakeCaptureSystem system;
    ChannelRig channel;
    reach(channel, c.from);
    for (const char* key = c.presses; *key != 0; ++key)
        press(channel.manager(), *key);
    EXPECT_EQ(channel.impl().queuedCommands(), c.queued);
    ASSERT_TRUE(spinUntil([&] {
        if (channel.impl().queuedCommands() == 0)
            return true;
        channel.feed();
        return false;
    }));
    ASSERT_TRUE(channel.feedUntil(c.settled));
    if (c.settled != CaptureState::IDLE && c.settled != CaptureState::LOADED) {
        ASSERT_TRUE(channel.finishTake());
    }
}

const PressCase kPressCases[] = {
    {"RecordWhileRecording", CaptureState::RECORDING, "RRRUU", 0, CaptureState::RECORDING},
    {"PauseTwiceThenResumeTwice", CaptureState::RECORDING, "PPUU", 2, CaptureState::RECORDING},
    // Behind a resume the take is about to record again: only a stop applies there.
    {"PauseAfterAResume", CaptureState::RECORDING, "PUPRB", 2, CaptureState::RECORDING},
    {"PauseOrRecordWhilePaused", CaptureState::PAUSED, "PRWB", 0, CaptureState::PAUSED},
    {"ResumeTwiceWhilePaused", CaptureState::PAUSED, "UU", 1, CaptureState::RECORDING},
    {"WithinATakeBeforeOne", CaptureState::LOADED, "SPUB", 0, CaptureState::LOADED},
    {"RecordTwice", CaptureState::LOADED, "RRP", 1, CaptureState::RECORDING},
    // A stop takes the place of the pauses, resumes and breaks before it; a second one is moot.
    {"StopBehindPausesAndBreaks", CaptureState::RECORDING, "BPUSSPU", 1, CaptureState::IDLE},
    {"StopWhileStarting", CaptureState::LOADED, "RPS", 2, CaptureState::IDLE},
};

INSTANTIATE_TEST_SUITE_P(Table, PressesBetweenFrames, testing::ValuesIn(kPressCases),
                         [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

// A command beyond the queue's room is refused, and the caller hears it; a stop still gets in,
// in the place of the commands it makes moot, and ends the take at the next frame.
TEST(CaptureMgrCommandQueue, AFullQueueRefusesACommandButTakesAStopThatEndsTheTakeAtTheNextFrame)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    // A segment break makes a segment each time, in files of its own.
    ASSERT_EQ(channel.manager().load(channel.manualSegmentParams()), TSY_OK);
    channel.manager().record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::RECORDING));
    for (size_t i = 0; i < Capture::MgrImpl::kMaxQueuedCommands; ++i)
        ASSERT_EQ(channel.manager().segmentBreak(), TSY_OK);
    EXPECT_EQ(channel.manager().segmentBreak(), TSY_E_QUEUE_FULL);
    EXPECT_EQ(channel.manager().pauseRecord(), TSY_E_QUEUE_FULL);
    channel.feed(); // one command applies a frame, and makes room for one
    EXPECT_EQ(channel.manager().pauseRecord(), TSY_OK);
    EXPECT_EQ(channel.manager().resumeRecord(), TSY_E_QUEUE_FULL);

    EXPECT_EQ(channel.manager().stopRecord(), TSY_OK);
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::STOP_WAIT);
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    EXPECT_EQ(channel.finished(), 1);
    EXPECT_EQ(framesInFile(channel.folder() / "take_seg0002.avi"), 1) << "one break applied, the others replaced";
    EXPECT_FALSE(std::filesystem::exists(channel.folder() / "take_seg0003.avi"));
}

// An operator's storm on a recording channel, its presses coming while the frames do: record
// presses with pause and resume presses among them, then a stop. Every take ends.
TEST(CaptureMgrCommandQueue, AStopAfterAStormOfPressesEndsEveryTake)
{
    constexpr int kTakes = 5;
    constexpr int kRecordPresses = 70;
    FakeCaptureSystem system;
    ChannelRig channel;
    for (int take = 0; take < kTakes; ++take) {
        SCOPED_TRACE(take);
        ASSERT_EQ(channel.manager().load(channel.loadParams("take" + std::to_string(take) + ".avi")), TSY_OK);
        ASSERT_EQ(channel.manager().record(), TSY_OK);
        std::atomic<bool> feeding{true};
        std::thread frames([&] {
            while (feeding.load())
                channel.feed();
        });
        EXPECT_TRUE(spinUntil([&] { return channel.state() == CaptureState::RECORDING; }));
        for (int i = 0; i < kRecordPresses; ++i) {
            EXPECT_EQ(channel.manager().record(), TSY_OK);
            if (i % 3 == 1) {
                EXPECT_EQ(channel.manager().pauseRecord(), TSY_OK);
            } else if (i % 3 == 2) {
                EXPECT_EQ(channel.manager().resumeRecord(), TSY_OK);
            }
        }
        EXPECT_EQ(channel.manager().stopRecord(), TSY_OK);
        EXPECT_TRUE(spinUntil([&] { return channel.finished() == take + 1; })) << "the take still records";
        feeding = false;
        frames.join();
        ASSERT_EQ(channel.state(), CaptureState::IDLE);
    }
    EXPECT_EQ(channel.started(), kTakes);
}

} // namespace
