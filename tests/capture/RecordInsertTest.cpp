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

// A channel loaded with the parameters of a ProRes take in its folder: noisy pictures, larger
// than the channel's bars, from 00:00:00:00, where the held timecode of an insert starts.
struct ProResTake {
    FakeCaptureSystem system;
    ChannelRig channel{TsyResolution::PALp, TsyRate::Fps25, TsyPixelFormat::YUV10};
    CaptureLoadParams params = channel.loadParams("take.mov");
    RecordParams& record = params.recordParams[0];
    std::vector<std::string> before; // the pictures' MD5s

    void write()
    {
        TessarayEncoderParams& encoder = record.encoderParams;
        encoder.codec = TsyCodec::ProRes;
        encoder.quality = 102;
        encoder.wrapper = TsyWrapper::MOV;
        const std::vector<Bytes> pictures = codedPictures(
            channel.folder(), "720x576", "-c:v prores -profile:v 2 -pix_fmt yuv422p10le", kTakeFrames, 60);
        ASSERT_EQ(pictures.size(), kTakeFrames);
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
        before = pictureMd5s(record.primaryPath);
        ASSERT_EQ(before.size(), kTakeFrames);
    }
};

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
    ProResTake take;
    ASSERT_NO_FATAL_FAILURE(take.write());
    const RecordParams& record = take.record;
    const std::vector<std::string>& before = take.before;
    insertThreeFrames(take.channel, take.params);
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

// An insert over a deck's IN to OUT, its segment ending at the frame after OUT, matched on the
// deck's timecode. That timecode reaches the channel from another thread: when it comes late, a
// frame carries OUT's timecode again after OUT's own frame, and that frame must not be written
// past OUT.
TEST(RecordInsert, AnInsertFromAnEditListWritesNoFramePastItsOutPointWhenTheDeckTimecodeComesLate)
{
    constexpr uint32_t kInFrame = 5;
    constexpr uint32_t kInsertFrames = 4; // IN to OUT
    ProResTake take;
    ASSERT_NO_FATAL_FAILURE(take.write());
    ChannelRig& channel = take.channel;
    CaptureLoadParams& params = take.params;
    RecordParams& record = take.record;
    record.insertRecording = true;
    params.insert.insertMode = true;
    params.insert.videoIn = TessarayTimecode(0, 0, 0, kInFrame, false, 25);
    params.trigger.trigger = TsyRecordTrigger::Rs422;
    params.trigger.rs422Source = TimecodeSourceRs422;
    ASSERT_EQ(channel.manager().load(params), TSY_OK);

    const TessarayTimecode deckIn(1, 0, 0, 10, false, 25);
    TessarayTimecode deck = deckIn - 5u;
    const auto feedAt = [&](const TessarayTimecode& timecode) {
        channel.manager().setRs422Timecode(timecode);
        channel.feed();
    };
    ASSERT_EQ(channel.manager().recordEdl({TessarayEDLSegment(deckIn.value(), (deckIn + kInsertFrames).value(), 0)},
                                          0, false, TessarayTimecodeValue{}),
              TSY_OK);
    // The deck's timecode runs a frame a frame: the insert starts where it matches IN.
    for (int i = 0; i < 10 && channel.state() != CaptureState::RECORDING; ++i)
        feedAt(deck++);
    ASSERT_EQ(channel.state(), CaptureState::RECORDING) << "the insert starts at IN";
    for (uint32_t i = 1; i < kInsertFrames; ++i)
        feedAt(deck++);
    ASSERT_EQ(channel.state(), CaptureState::RECORDING) << "IN to OUT are recorded";
    feedAt(deck - 1u); // OUT again: the deck's next timecode has not arrived
    EXPECT_EQ(channel.state(), CaptureState::STOP_WAIT) << "the segment is complete at OUT's frame";
    ASSERT_TRUE(channel.feedUntil(CaptureState::LOADED));
    EXPECT_EQ(channel.lastWriterError(), 0);

    const std::vector<std::string> after = pictureMd5s(record.primaryPath);
    ASSERT_EQ(after.size(), kTakeFrames);
    for (uint32_t i = 0; i < kTakeFrames; ++i) {
        const bool inserted = i >= kInFrame && i < kInFrame + kInsertFrames;
        EXPECT_EQ(after[i] != take.before[i], inserted) << "frame " << i;
    }
}
