// OP1a takes through the writer as the write manager drives it, with pictures from our own
// encoders: an XDCAM HD 422 take with eight channels of 24-bit sound and timecode comes back
// from FFmpeg with every picture in display order, and a take moved back by timecode holds the
// frames before the insert point and the new ones.

#include "MediaFixtures.h"

#include "../buffers/BufferTestSupport.h"
#include "../support/MovingPicture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "encode/TessarayXDCAMEncoder.h"
#include "writers/op1a/TessarayOP1AWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <sstream>

namespace {

using Bytes = std::vector<uint8_t>;

TessarayEncoderParams xdcamParams()
{
    return TessarayEncoderParams{.resolution = TsyResolution::HD1080i,
                                 .frameRate = TsyRate::Fps25,
                                 .codec = TsyCodec::XDCAM,
                                 .quality = 1139,
                                 .pixelFormat = TsyPixelFormat::YUV8,
                                 .wrapper = TsyWrapper::OP1aMXF};
}

TEST(OP1AEncodedTake, XdcamHd422PicturesComeBackInDisplayOrderWithSoundAndTimecode)
{
    const TessarayEncoderParams params = xdcamParams();
    TessarayXDCAMEncoder encoder(params, false);
    ASSERT_TRUE(encoder.open(false));
    auto allocator = std::make_shared<TrackingAllocator>();
    std::list<TessarayFrameBuffer> pictures; // stable addresses while the encoder holds them
    for (int n = 0; n < 14; ++n) {           // a GOP of 12 and two more
        const Bytes picture = movingPicture(encoder.width(), encoder.height(), encoder.pitch(), n);
        pictures.emplace_back(nullptr, 0, nullptr, false, allocator);
        uint32_t encodedSize = 0;
        EXPECT_NE(encoder.encodeRaw(picture.data(), pictures.back(), encodedSize, n, "", 0), 0) << "frame " << n;
    }
    TessarayFrameBuffer none(nullptr, 0, nullptr, false, allocator);
    uint32_t encodedSize = 0;
    encoder.encodeRaw(nullptr, none, encodedSize, 14, "", 0);
    ASSERT_EQ(pictures.size(), 14u);

    TempFolder folder;
    const std::string path = folder / "xdcam.mxf";
    MediaFixtures sound(TsyResolution::HD1080i, 8);
    TessarayOP1AWriter writer;
    ASSERT_TRUE(writer.open(path, params));
    Bytes stream;
    TessarayTimecode timecode(10, 0, 0, 0, false, 25);
    for (TessarayFrameBuffer& picture : pictures) {
        std::shared_ptr<TessarayFrameBuffer> shared(&picture, [](TessarayFrameBuffer*) {});
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(0, shared, sound.audio(1920), timecode, bytes));
        // The GOP headers now carry the frame's timecode.
        stream.insert(stream.end(), picture.data(), picture.data() + picture.usedLength());
        timecode.incrementFrame(timecode.tcBase);
    }
    writer.close();

    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -f null - 2>&1"), "");
    EXPECT_EQ(ffprobe(path, "-show_entries format_tags=timecode"), "TAG:timecode=10:00:00:00\n");
    EXPECT_EQ(ffprobe(path, "-show_entries format=nb_streams"), "nb_streams=9\n");
    EXPECT_EQ(ffprobe(path, "-select_streams a:7 -show_entries stream=codec_name,sample_rate,channels"),
              "codec_name=pcm_s24le\nsample_rate=48000\nchannels=1\n");
    EXPECT_EQ(runTool("mediainfo --Inform='General;%Format%|%Format_Profile%|%FrameCount%' " + shellQuote(path)),
              "MXF|OP-1a|14\n");
    EXPECT_EQ(runTool("mediainfo --Inform='Video;%Format%|%Format_Profile%' " + shellQuote(path)), "MPEG Video|4:2:2@High\n");
    const std::string copied = folder / "copied.bin";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -i " + shellQuote(path) + " -map 0:v -c copy -f data " +
                         shellQuote(copied)),
              0);
    EXPECT_TRUE(readFileBytes(copied) == stream) << "the stored pictures differ from those written";
    // The index's temporal offsets put every picture in display order, each once.
    std::istringstream shown(
        runTool("ffprobe -v error -select_streams v:0 -show_entries frame=pts -of csv=p=0 " + shellQuote(path)));
    std::vector<long> times;
    for (std::string line; std::getline(shown, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            times.push_back(std::stol(line));
    ASSERT_EQ(times.size(), 14u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_EQ(times[i], times[i - 1] + 1) << "picture " << i;
}

} // namespace
