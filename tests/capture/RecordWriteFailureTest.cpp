// Frames of a take that do not reach its file are reported: a writer that fails on the first
// frame ends the take with a writer error that names the file (and a file that took no frame
// is not saved as a take), and a frame the encoder cannot take is reported dropped.

#include "CaptureMgrTestRig.h"

#include <gtest/gtest.h>

#include <atomic>

using capturetest::ChannelRig;

TEST(RecordWriteFailure, AWriterThatTakesNoFrameEndsTheTakeWithAWriterErrorAndNoTake)
{
    FakeTakeDatabase database(true);
    FakeCaptureSystem system(&database);
    ChannelRig channel;
    std::atomic<int> takes{0};
    QObject::connect(&channel.manager(), &TessarayCaptureMgr::takeAdded, [&](qint64, bool) { ++takes; });
    CaptureLoadParams params = channel.loadParams("take.mov");
    RecordParams& record = params.recordParams[0];
    record.encoderParams.wrapper = TsyWrapper::MOV;
    record.encoderParams.pixelFormat = 5; // unpacked 10-bit pictures: no movie track takes them
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE)) << "the failed write ends the take";
    EXPECT_EQ(channel.lastWriterError(), TsyCaptureError::WriteFailed);
    EXPECT_EQ(channel.lastWriterFile(), record.primaryPath);
    EXPECT_EQ(takes.load(), 0) << "the take did not succeed";
    EXPECT_TRUE(database.saved().empty());
}

TEST(RecordWriteFailure, AFrameTheEncoderCannotTakeIsReportedDropped)
{
    FakeCaptureSystem system;
    ChannelRig channel; // SD frames
    std::atomic<int> drops{0};
    QObject::connect(&channel.manager(), &TessarayCaptureMgr::captureError, [&](int code) {
        if (code == TsyCaptureError::DroppedFrames)
            ++drops;
    });
    CaptureLoadParams params = channel.loadParams();
    TessarayEncoderParams& encoder = params.recordParams[0].encoderParams;
    encoder.resolution = TsyResolution::HD1080p; // more than an SD frame holds: nothing to scale from
    encoder.scaleMode = 3;
    encoder.scaledResolution = TsyResolution::HD720p;
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    channel.feed(4); // REC_CRASH, then 3 frames
    ASSERT_TRUE(channel.finishTake());
    EXPECT_EQ(drops.load(), 3);
}
