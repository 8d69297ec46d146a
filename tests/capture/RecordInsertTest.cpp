// An insert recorded through the capture manager into a movie take: the frames from the insert
// point are the channel's, every frame after the insert is as it was, and the movie keeps its
// size and decodes without a word.

#include "CaptureMgrTestRig.h"

#include "../support/RunTool.h"
#include "../writers/InsertFixtures.h"
#include "../writers/MediaFixtures.h"
#include "../writers/MovCodedPictures.h"
#include "../writers/XdcamTakes.h"

#include "writers/mov/TessarayMOVWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

using capturetest::ChannelRig;

namespace {

constexpr uint32_t kTakeFrames = 20;

// Records an insert of three frames over the take the parameters name, as an operator does:
// load, record, three frames, stop. The take keeps its size and decodes without a word.
void insertThreeFrames(ChannelRig& channel, CaptureLoadParams& params)
{
    RecordParams& record = params.recordParams[0];
    const auto size = std::filesystem::file_size(record.primaryPath);
    record.insertRecording = true;
    params.insert.insertMode = true;
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::RECORDING));
    channel.feed(3);
    channel.manager().stopRecord();
    ASSERT_TRUE(channel.feedUntil(CaptureState::LOADED)) << "an insert ends loaded for the next one";
    EXPECT_EQ(channel.lastWriterError(), 0);
    EXPECT_EQ(std::filesystem::file_size(record.primaryPath), size);
    EXPECT_EQ(decodeErrors(record.primaryPath), "");
}

} // namespace

TEST(RecordInsert, AnInsertThroughTheCaptureManagerChangesOnlyTheFramesItRecords)
{
    FakeCaptureSystem system;
    ChannelRig channel(TsyResolution::PALp, TsyRate::Fps25, TsyPixelFormat::YUV10);
    CaptureLoadParams params = channel.loadParams("take.mov");
    RecordParams& record = params.recordParams[0];
    TessarayEncoderParams& encoder = record.encoderParams;
    encoder.codec = TsyCodec::ProRes;
    encoder.quality = 102;
    encoder.wrapper = TsyWrapper::MOV;

    // The take: noisy pictures, larger than the channel's bars, from 00:00:00:00, where the held
    // timecode of an insert starts.
    const std::vector<Bytes> pictures = codedPictures(channel.folder(), "720x576",
                                                      "-c:v prores -profile:v 2 -pix_fmt yuv422p10le", kTakeFrames, 60);
    ASSERT_EQ(pictures.size(), kTakeFrames);
    {
        TessarayMOVWriter writer(true);
        ASSERT_TRUE(writer.open(record.primaryPath, encoder));
        TessarayTimecode timecode(0, 0, 0, 0, false, 25);
        for (uint32_t i = 0; i < kTakeFrames; ++i) {
            Bytes picture = pictures[i];
            Bytes pcm = soundSamples(i, 2, 1920, 3);
            int32_t bytes = 0;
            ASSERT_TRUE(writer.writeFrame(i, pictureBuffer(picture), soundBuffer(pcm, 2, 3), timecode, bytes));
            timecode.incrementFrame(25);
        }
        writer.close();
    }
    const std::vector<std::string> before = pictureMd5s(record.primaryPath);
    ASSERT_EQ(before.size(), kTakeFrames);
    insertThreeFrames(channel, params);
    const std::vector<std::string> after = pictureMd5s(record.primaryPath);
    ASSERT_EQ(after.size(), kTakeFrames);
    uint32_t inserted = 0;
    while (inserted < kTakeFrames && after[inserted] != before[inserted])
        ++inserted;
    EXPECT_GE(inserted, 3u) << "the insert starts at the take's first frame";
    EXPECT_LE(inserted, 8u);
    for (uint32_t i = inserted; i < kTakeFrames; ++i)
        EXPECT_EQ(after[i], before[i]) << "frame " << i << " is outside the insert";
}

// An XDCAM take gets the insert's pictures uncompressed, coded again over the GOP they fall in
// with the recorded pictures after them; every later GOP keeps its bytes.
TEST(RecordInsert, AnXdcamInsertThroughTheCaptureManagerRewritesOnlyTheGopItFallsIn)
{
    constexpr uint32_t kXdcamFrames = 30; // GOPs of 12 from frames 0, 12 and 24
    FakeCaptureSystem system;
    ChannelRig channel(TsyResolution::HD720p, TsyRate::Fps50, TsyPixelFormat::YUV8);
    CaptureLoadParams params = channel.loadParams("take.mov");
    RecordParams& record = params.recordParams[0];
    const TessarayEncoderParams xdcam = xdcamtakes::xdcamParams();
    TessarayEncoderParams& encoder = record.encoderParams;
    encoder.codec = xdcam.codec;
    encoder.quality = xdcam.quality;
    encoder.wrapper = xdcam.wrapper;
    xdcamtakes::recordXdcamTake(record.primaryPath, kXdcamFrames, TessarayTimecode(0, 0, 0, 0, false, 50));
    const std::vector<std::string> before = pictureMd5s(record.primaryPath);
    ASSERT_EQ(before.size(), kXdcamFrames);
    insertThreeFrames(channel, params);
    const std::vector<std::string> after = pictureMd5s(record.primaryPath);
    ASSERT_EQ(after.size(), kXdcamFrames);
    for (uint32_t i = 0; i < 12; ++i)
        EXPECT_NE(after[i], before[i]) << "sample " << i << " is in the GOP coded again";
    for (uint32_t i = 12; i < kXdcamFrames; ++i)
        EXPECT_EQ(after[i], before[i]) << "sample " << i << " is outside the GOP the insert falls in";
}
