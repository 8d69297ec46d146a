#include "CaptureMgrTestRig.h"

#include <gtest/gtest.h>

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
