#include "CaptureMgrTestRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using capturetest::ChannelRig;
using capturetest::framesInFile;

TEST(CaptureMgr, LoadsOnlyWhenIdleOrLoadedAndUnloadsOnlyWhenLoaded)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    int loaded = 0;
    QObject::connect(&channel.manager(), &TessarayCaptureMgr::loaded, [&] { ++loaded; });
    EXPECT_EQ(channel.manager().unload(), TSY_E_FAIL);
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    EXPECT_EQ(channel.state(), CaptureState::LOADED);
    EXPECT_TRUE(channel.output().isOpen()) << "load opens the E-E player";
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    EXPECT_EQ(loaded, 1) << "a reload does not announce the load again";

    channel.feed(2);
    EXPECT_EQ(channel.output().framesDropped(), 2u) << "every frame reaches the preview";
    channel.manager().record();
    channel.feed(2);
    EXPECT_EQ(channel.manager().load(channel.loadParams()), TSY_E_FAIL) << "not while recording";
    EXPECT_EQ(channel.manager().unload(), TSY_E_FAIL);
    ASSERT_TRUE(channel.finishTake());
    ASSERT_EQ(channel.manager().load(channel.loadParams("second.avi")), TSY_OK);
    ASSERT_EQ(channel.manager().unload(), TSY_OK);
    EXPECT_EQ(channel.state(), CaptureState::IDLE);
    EXPECT_FALSE(channel.output().isOpen());
}

TEST(CaptureMgr, RecordsFromTheFrameAfterTheCommandAndWritesEveryFrameButTheStopFrame)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    channel.feed(); // nothing queued: stays loaded
    channel.manager().record();
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::REC_CRASH) << "the frame that carries the command only applies it";
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::RECORDING);
    channel.feed(9);
    channel.manager().stopRecord();
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::STOP_WAIT);
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    EXPECT_EQ(channel.started(), 1);
    EXPECT_EQ(channel.finished(), 1);
    EXPECT_EQ(framesInFile(channel.folder() / "take.avi"), 10);
}

TEST(CaptureMgr, ACommandQueuedWhileNoFramesArriveWaitsForTheNextFrame)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    ASSERT_EQ(channel.manager().load(channel.loadParams()), TSY_OK);
    channel.manager().record();
    channel.manager().stopRecord(); // two commands: two frames
    EXPECT_EQ(channel.state(), CaptureState::LOADED);
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::REC_CRASH);
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::RECORDING) << "a stop waits until the record has started";
    channel.feed();
    EXPECT_EQ(channel.state(), CaptureState::STOP_WAIT);
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE));
    EXPECT_EQ(framesInFile(channel.folder() / "take.avi"), 1);
}

TEST(CaptureMgr, AnEncoderThatCannotOpenEndsTheTakeAndEverySlotRecordsTheNextOne)
{
    FakeCaptureSystem system;
    ChannelRig channel;
    channel.manager().addEncoder(nullptr, "proxy");
    CaptureLoadParams params = channel.loadParams();
    params.recordParams[1] = params.recordParams[0];
    params.recordParams[1].primaryPath = channel.folder() / "proxy.avi";
    writeFileBytes(channel.folder() / "proxy.avi", {1, 2, 3}); // refused: a take never overwrites
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE)) << "the take ends once the first encoder has closed";
    EXPECT_EQ(channel.lastWriterError(), 29);

    // The first encoder's closing is over before the channel is idle, so a new load enables
    // every slot and both record.
    std::filesystem::remove(channel.folder() / "proxy.avi");
    std::filesystem::remove(channel.folder() / "take.avi");
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    channel.feed(4);
    ASSERT_TRUE(channel.finishTake());
    EXPECT_EQ(framesInFile(channel.folder() / "take.avi"), 3);
    EXPECT_EQ(framesInFile(channel.folder() / "proxy.avi"), 3);
}

TEST(CaptureMgr, TwoChannelsRecordAtOnceWithoutSharingState)
{
    FakeCaptureSystem system;
    ChannelRig first(1, 2, TsyPixelFormat::YUV8, 0, 0);
    ChannelRig second(1, 2, TsyPixelFormat::YUV8, 0, 1);
    ASSERT_EQ(first.manager().load(first.loadParams()), TSY_OK);
    ASSERT_EQ(second.manager().load(second.loadParams()), TSY_OK);
    const auto recordOn = [](ChannelRig* channel, int frames) {
        channel->manager().record();
        channel->feed(frames + 1);
        channel->finishTake();
    };
    std::thread a(recordOn, &first, 20);
    std::thread b(recordOn, &second, 30);
    a.join();
    b.join();
    EXPECT_EQ(first.state(), CaptureState::IDLE);
    EXPECT_EQ(second.state(), CaptureState::IDLE);
    EXPECT_EQ(framesInFile(first.folder() / "take.avi"), 20);
    EXPECT_EQ(framesInFile(second.folder() / "take.avi"), 30);
    EXPECT_EQ(first.manager().getChannel(), 0u);
    EXPECT_EQ(second.manager().getChannel(), 1u);
}
