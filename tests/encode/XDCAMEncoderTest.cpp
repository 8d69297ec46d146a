// The XDCAM encoder: the engine values it derives from the recording, streams that ffprobe and
// mediainfo take as XDCAM HD 422 and EX (profile, constant bit rate, GOP time code; closed GOPs of
// 12 or 15 seen in the key frames) and that
// FFmpeg and our own decoder decode alike, with buffers completed in order and each marked
// with its key-frame flag and composition offset; the bytes coded do not depend on the machine.

#include "encode/TessarayXDCAMEncoder.h"

#include "../buffers/BufferTestSupport.h"
#include "../support/MovingPicture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "video/Mpeg2Decoder.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/cpu.h>
}

#include <cmath>
#include <fstream>
#include <list>
#include <memory>
#include <vector>

namespace {

TessarayEncoderParams xdcamParams(TessarayResolution_t resolution, TessarayFramerate_t rate, TessarayQuality quality)
{
    return TessarayEncoderParams{.resolution = resolution,
                                 .frameRate = rate,
                                 .codec = TsyCodec::XDCAM,
                                 .quality = quality,
                                 .pixelFormat = TsyPixelFormat::YUV8,
                                 .wrapper = TsyWrapper::OP1aMXF};
}

struct Unit {
    std::vector<uint8_t> bytes;
    bool keyFrame;
    int32_t compositionOffset;
    int32_t codedWidth;
};

std::vector<Unit> encodeAll(TessarayXDCAMEncoder& encoder, int frames, const std::string& timecode = "")
{
    auto allocator = std::make_shared<TrackingAllocator>();
    std::list<TessarayFrameBuffer> outputs; // stable addresses while the encoder holds them
    for (int n = 0; n < frames; ++n) {
        const std::vector<uint8_t> picture = movingPicture(encoder.width(), encoder.height(), encoder.pitch(), n);
        outputs.emplace_back(nullptr, 0, nullptr, false, allocator);
        uint32_t encodedSize = 0;
        const int result = encoder.encodeRaw(picture.data(), outputs.back(), encodedSize, n, timecode, 0);
        EXPECT_TRUE(result == 1 || result == 2) << "frame " << n;
    }
    TessarayFrameBuffer none(nullptr, 0, nullptr, false, allocator);
    uint32_t encodedSize = 0;
    EXPECT_EQ(encoder.encodeRaw(nullptr, none, encodedSize, frames, timecode, 0), 0);
    std::vector<Unit> units;
    for (const TessarayFrameBuffer& output : outputs)
        units.push_back({{output.data(), output.data() + output.usedLength()},
                         output.encodedInfo().keyFrame,
                         output.encodedInfo().compositionOffset,
                         output.encodedInfo().codedWidth});
    return units;
}

TEST(XDCAMEncoder, EngineValuesFollowRateStandardAndInsertMode)
{
    using namespace TsyResolution;
    const TessarayTimecode start;
    const struct {
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        int gop, rateCode;
        bool progressive;
    } cases[] = {
        {HD1080i, TsyRate::Fps29_97, 15, 4, false}, {HD1080i, TsyRate::Fps25, 12, 3, false},
        {HD1080p, TsyRate::Fps23_98, 12, 1, true},  {HD1080i, TsyRate::Fps50, 12, 3, false},
        {HD720p, TsyRate::Fps50, 12, 6, true},      {HD720p, TsyRate::Fps59_94, 15, 7, true},
    };
    for (const auto& c : cases) {
        const Mpeg2EngineSettings s = xdcamEngineSettings(xdcamParams(c.resolution, c.rate, 1139), start, false);
        EXPECT_EQ(s.gopLength, c.gop) << "rate " << c.rate;
        EXPECT_EQ(s.frameRateCode, c.rateCode) << "rate " << c.rate;
        EXPECT_EQ(s.progressive, c.progressive) << "rate " << c.rate;
    }
    EXPECT_EQ(xdcamEngineSettings(xdcamParams(HD1080i, TsyRate::Fps25, 1142), start, true).type, Mpeg2VideoType::Ex);
    EXPECT_TRUE(xdcamEngineSettings(xdcamParams(HD1080i, TsyRate::Fps25, 1139), start, true).insertMode);
    EXPECT_EQ(TessarayXDCAMEncoder(xdcamParams(HD1080i, TsyRate::Fps29_97, 1139), false).tickDenominator(), 1001);
    EXPECT_EQ(TessarayXDCAMEncoder(xdcamParams(HD1080i, TsyRate::Fps25, 1139), false).tickDenominator(), 1000);
}

TEST(XDCAMEncoder, CutsUnitsBeforePicturesAndSequenceHeaders)
{
    const std::vector<uint8_t> stream = {0, 0, 1, 0xB3, 1, 2, 3, 4, 0, 0, 1, 0xB8, 5, 6, 7, 8, 0, 0, 1, 0, 9, 9,
                                         0, 0, 1, 1, 7, 7, 0, 0, 1, 0, 8, 8, 0, 0, 1, 0xB3, 1, 2};
    EXPECT_EQ(xdcamAccessUnitEnd(stream.data(), stream.size()), 28u); // GOP header and slices kept
    EXPECT_EQ(xdcamAccessUnitEnd(stream.data() + 28, stream.size() - 28), 6u);
    EXPECT_EQ(xdcamAccessUnitEnd(stream.data() + 34, stream.size() - 34), 0u); // no picture yet
}

struct StreamCase {
    const char* name;
    TessarayResolution_t resolution;
    TessarayFramerate_t rate;
    TessarayQuality quality;
    int frames, gop, codedWidth;
    const char* profile; // mediainfo's profile@level
    int64_t bitRate;
    bool is422;
    const char* timecode; // of the first GOP, as given to the encoder
};

double lumaPsnr(const uint8_t* a, int aStride, const uint8_t* b, int bStride, int width, int height)
{
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double e = double(a[size_t(y) * aStride + x]) - double(b[size_t(y) * bStride + x]);
            sum += e * e;
        }
    const double mse = sum / (double(width) * height);
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(XDCAMEncoder, StreamsAreXdcamToFfprobeMediainfoFfmpegAndOurDecoder)
{
    using namespace TsyResolution;
    const StreamCase cases[] = {
        {"HD 422", HD1080i, TsyRate::Fps25, 1139, 14, 12, 1920, "4:2:2@High", 50000000, true, "01:00:00:00"},
        {"EX 1440", HD1080i, TsyRate::Fps29_97, 1142, 17, 15, 1440, "Main@High 1440", 35000000, false, "10:59:59;29"},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        TessarayXDCAMEncoder encoder(xdcamParams(c.resolution, c.rate, c.quality), false);
        ASSERT_TRUE(encoder.open(false));
        const std::vector<Unit> units = encodeAll(encoder, c.frames, c.timecode);
        ASSERT_EQ(units.size(), size_t(c.frames));
        TempFolder folder;
        const std::string path = folder / "xdcam.m2v", raw = folder / "xdcam.yuv";
        {
            std::ofstream out(path, std::ios::binary);
            for (const Unit& u : units)
                out.write(reinterpret_cast<const char*>(u.bytes.data()), std::streamsize(u.bytes.size()));
        }
        // Key frames exactly at the GOP starts, every GOP closed; display offsets per frame.
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ(units[i].keyFrame, i % size_t(c.gop) == 0) << "unit " << i;
            EXPECT_EQ(units[i].codedWidth, c.codedWidth);
        }
        EXPECT_EQ(units[0].compositionOffset, 0);
        EXPECT_EQ(units[1].compositionOffset, 2 * encoder.tickDenominator()); // the P after the I
        EXPECT_EQ(units[2].compositionOffset, -1 * encoder.tickDenominator());

        int status = -1;
        const std::string probe = runTool("ffprobe -v error -select_streams v -count_frames -show_entries "
                                          "stream=profile,level,width,height,nb_read_frames:stream_side_data -of "
                                          "default=nw=1 " + shellQuote(path),
                                          &status);
        ASSERT_EQ(status, 0) << probe;
        EXPECT_NE(probe.find("width=" + std::to_string(c.codedWidth) + "\n"), std::string::npos) << probe;
        EXPECT_NE(probe.find("height=1080\n"), std::string::npos) << probe;
        EXPECT_NE(probe.find("nb_read_frames=" + std::to_string(c.frames)), std::string::npos) << probe;
        EXPECT_NE(probe.find("max_bitrate=" + std::to_string(c.bitRate)), std::string::npos) << probe;
        const std::string info = runTool("mediainfo --Inform='Video;%Format_Profile%|%BitRate_Mode%|"
                                         "%BitRate_Maximum%|%TimeCode_FirstFrame%|%ScanType%' " + shellQuote(path));
        EXPECT_EQ(info, std::string(c.profile) + "|CBR|" + std::to_string(c.bitRate) + "|" + c.timecode +
                            "|Interlaced\n");

        // FFmpeg and our decoder make the same pictures of it.
        ASSERT_EQ(runQuietly("ffmpeg -nostdin -y -loglevel error -i " + shellQuote(path) +
                             " -f rawvideo -pix_fmt " + std::string(c.is422 ? "yuv422p" : "yuv420p") + " -fps_mode passthrough " + shellQuote(raw)),
                  0);
        const std::vector<uint8_t> theirs = readFileBytes(raw);
        const size_t frameBytes = size_t(c.codedWidth) * 1080 * (c.is422 ? 2 : 3) / (c.is422 ? 1 : 2);
        ASSERT_EQ(theirs.size(), frameBytes * size_t(c.frames));
        auto d = std::make_unique<Mpeg2Decoder>();
        d->init(nullptr);
        ASSERT_TRUE(d->open(units[0].bytes.data(), uint32_t(units[0].bytes.size())));
        int shown = 0;
        auto compare = [&] {
            EXPECT_GE(lumaPsnr(d->output.y, d->codedWidth, theirs.data() + frameBytes * size_t(shown), c.codedWidth,
                               c.codedWidth, 1080),
                      45.0)
                << "display frame " << shown;
            ++shown;
        };
        // Our decoder on the first GOP and the next I picture, then the flush.
        const size_t decoded = size_t(c.gop) + 1;
        for (size_t i = 0; i < decoded; ++i)
            if (d->decodeFrame(units[i].bytes.data(), uint32_t(units[i].bytes.size()), false) == 0)
                compare();
        EXPECT_EQ(shown, c.gop);
        d->close();
    }
}

TEST(XDCAMEncoder, InsertModeLowersTheBitRateByFourMegabits)
{
    TessarayXDCAMEncoder encoder(xdcamParams(TsyResolution::HD720p, TsyRate::Fps50, 1140), true);
    const std::vector<Unit> units = encodeAll(encoder, 3);
    ASSERT_EQ(units.size(), 3u);
    TempFolder folder;
    const std::string path = folder / "insert.m2v";
    {
        std::ofstream out(path, std::ios::binary);
        for (const Unit& u : units)
            out.write(reinterpret_cast<const char*>(u.bytes.data()), std::streamsize(u.bytes.size()));
    }
    const std::string probe = runTool("ffprobe -v error -select_streams v -show_entries stream=width,height:"
                                      "stream_side_data -of default=nw=1 " + shellQuote(path));
    EXPECT_NE(probe.find("max_bitrate=46000000"), std::string::npos) << probe;
    EXPECT_NE(probe.find("width=1280"), std::string::npos) << probe;
}

// libavcodec runs as many threads as it counts processors; the bytes coded must not follow them,
// or a take would differ from one machine to the next.
TEST(XDCAMEncoder, CodesTheSameBytesWhateverTheProcessorCount)
{
    std::vector<std::vector<Unit>> takes;
    for (const int processors : {1, 8}) {
        av_cpu_force_count(processors);
        TessarayXDCAMEncoder encoder(xdcamParams(TsyResolution::HD720p, TsyRate::Fps50, 1140), false);
        const bool opened = encoder.open(false);
        if (opened)
            takes.push_back(encodeAll(encoder, 13));
        av_cpu_force_count(0);
        ASSERT_TRUE(opened);
    }
    ASSERT_EQ(takes[0].size(), 13u);
    ASSERT_EQ(takes[1].size(), takes[0].size());
    for (size_t n = 0; n < takes[0].size(); ++n)
        EXPECT_TRUE(takes[1][n].bytes == takes[0][n].bytes) << "picture " << n;
}

} // namespace
