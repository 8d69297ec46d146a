// Long-GOP takes through the MOV writer: XDCAM HD 422 pictures from our MPEG-2 encoder and H.264
// pictures from our H.264 encoder, with the key frames and composition offsets the encoders
// recorded, come back from FFmpeg with the right tag, frame count and key frames, decode
// without a complaint, and hold the very bytes that were written.

#include "MediaFixtures.h"

#include "../buffers/BufferTestSupport.h"
#include "../support/MovingPicture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "encode/TessarayXDCAMEncoder.h"
#include "encode/h264/TessarayH264Encoder.h"
#include "writers/mov/TessarayMOVWriter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <list>
#include <sstream>

// libx264 leaks a few strings of its own; nothing of ours is hidden by leaving them out.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libx264.so\n";
}

namespace {

using Bytes = std::vector<uint8_t>;

TessarayEncoderParams longGopParams(TessarayResolution_t resolution, TessarayFramerate_t rate, TessarayCodec codec,
                                    TessarayQuality quality)
{
    return TessarayEncoderParams{.resolution = resolution,
                                 .frameRate = rate,
                                 .codec = codec,
                                 .quality = quality,
                                 .pixelFormat = TsyPixelFormat::YUV8,
                                 .wrapper = TsyWrapper::MOV};
}

// Codes `count` pictures and returns the completed buffers in stored order.
std::list<TessarayFrameBuffer> encodeAll(TessarayVideoEncoder& encoder, int count,
                                         const std::shared_ptr<TrackingAllocator>& allocator)
{
    std::list<TessarayFrameBuffer> outputs; // stable addresses while the encoder holds them
    for (int n = 0; n < count; ++n) {
        const Bytes picture = movingPicture(encoder.width(), encoder.height(), encoder.pitch(), n);
        outputs.emplace_back(nullptr, 0, nullptr, false, allocator);
        uint32_t encodedSize = 0;
        EXPECT_NE(encoder.encodeRaw(picture.data(), outputs.back(), encodedSize, n, "", 0), 0) << "frame " << n;
    }
    TessarayFrameBuffer none(nullptr, 0, nullptr, false, allocator);
    uint32_t encodedSize = 0;
    encoder.encodeRaw(nullptr, none, encodedSize, count, "", 0);
    return outputs;
}

struct Written {
    Bytes stream;             // every picture, in stored order
    std::string sizes;        // one line per picture
    std::string keyFlags;     // "K_" or "__" per picture, as ffprobe marks packets
};

// Writes the coded pictures to a movie the way the write manager does, without the buffers:
// each goes in as a buffer of its own that keeps only what its encoder recorded.
// With `channels`, each frame brings 1602 samples of 24-bit tone on that many channels.
Written writeMovie(const std::string& path, const TessarayEncoderParams& params,
                   std::list<TessarayFrameBuffer>& pictures, uint32_t channels = 0)
{
    MediaFixtures sound(TsyResolution::NTSC, channels);
    TessarayMOVWriter writer(true);
    EXPECT_TRUE(writer.open(path, params));
    Written written;
    uint32_t index = 0;
    TessarayTimecode timecode(1, 0, 0, 0, false, 25);
    for (TessarayFrameBuffer& picture : pictures) {
        written.stream.insert(written.stream.end(), picture.data(), picture.data() + picture.usedLength());
        written.sizes += std::to_string(picture.usedLength()) + "\n";
        written.keyFlags += picture.encodedInfo().keyFrame ? "K_\n" : "__\n";
        std::shared_ptr<TessarayFrameBuffer> shared(&picture, [](TessarayFrameBuffer*) {});
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(index++, shared, channels ? sound.audio(1602) : nullptr, timecode, bytes))
            << "frame " << index;
        if (!channels) {
            EXPECT_EQ(bytes, int32_t(picture.usedLength()));
        }
        timecode.incrementFrame(timecode.tcBase);
    }
    writer.close();
    return written;
}

std::string videoPackets(const std::string& path, const std::string& entry)
{
    return runTool("ffprobe -v error -select_streams v:0 -show_entries packet=" + entry + " -of csv=p=0 " +
                   shellQuote(path));
}

// Checks what FFmpeg makes of the movie against what was written.
void expectReadBack(const TempFolder& folder, const std::string& path, const Written& written, const char* tag,
                    size_t frames)
{
    const std::string streams = runTool("ffprobe -v error -select_streams v:0 -show_entries "
                                        "stream=codec_tag_string,nb_frames -of default=noprint_wrappers=1 " +
                                        shellQuote(path));
    EXPECT_NE(streams.find(std::string("codec_tag_string=") + tag), std::string::npos) << streams;
    EXPECT_NE(streams.find("nb_frames=" + std::to_string(frames)), std::string::npos) << streams;
    EXPECT_EQ(videoPackets(path, "size"), written.sizes);
    EXPECT_EQ(videoPackets(path, "flags"), written.keyFlags);
    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -f null - 2>&1"), "");
    const std::string copied = folder / "copied.bin";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -i " + shellQuote(path) + " -map 0:v -c copy -f data " +
                         shellQuote(copied)),
              0);
    EXPECT_TRUE(readFileBytes(copied) == written.stream) << "the stored pictures differ from those written";
    // Every picture is shown once, in order: the composition offsets undo the reordering.
    std::istringstream shown(runTool("ffprobe -v error -select_streams v:0 -show_entries frame=pts -of csv=p=0 " +
                                     shellQuote(path)));
    std::vector<long> times;
    for (std::string line; std::getline(shown, line);) // MPEG-2 frames add lines of side data
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            times.push_back(std::stol(line));
    ASSERT_EQ(times.size(), frames);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GT(times[i], times[i - 1]) << "picture " << i;
}

TEST(MovLongGop, XdcamHd422PicturesWithTheirKeyFramesAndOffsets)
{
    const TessarayEncoderParams params = longGopParams(TsyResolution::HD1080i, TsyRate::Fps25, TsyCodec::XDCAM, 1139);
    TessarayXDCAMEncoder encoder(params, false);
    ASSERT_TRUE(encoder.open(false));
    auto allocator = std::make_shared<TrackingAllocator>();
    std::list<TessarayFrameBuffer> pictures = encodeAll(encoder, 14, allocator); // a GOP of 12 and two more
    ASSERT_EQ(pictures.size(), 14u);

    TempFolder folder;
    const std::string path = folder / "xdcam.mov";
    const Written written = writeMovie(path, params, pictures);
    EXPECT_EQ(std::count(written.keyFlags.begin(), written.keyFlags.end(), 'K'), 2);
    expectReadBack(folder, path, written, "xd5c", 14);
}

TEST(MovLongGop, H264PicturesWithTheirDecoderConfigurationAndReordering)
{
    // 1430 codes NTSC as 360x242 with B pictures between references.
    const TessarayEncoderParams params = longGopParams(TsyResolution::NTSC, TsyRate::Fps29_97, TsyCodec::H264Cpu, 1430);
    TessarayH264Encoder encoder(params);
    ASSERT_TRUE(encoder.open(false));
    auto allocator = std::make_shared<TrackingAllocator>();
    std::list<TessarayFrameBuffer> pictures = encodeAll(encoder, 8, allocator);
    ASSERT_EQ(pictures.size(), 8u);
    bool reordered = false;
    for (const TessarayFrameBuffer& picture : pictures)
        reordered = reordered || picture.encodedInfo().compositionOffset != 0;
    ASSERT_TRUE(reordered) << "the encoder should reorder pictures for this test to mean anything";

    TempFolder folder;
    const std::string path = folder / "h264.mov";
    const Written written = writeMovie(path, params, pictures);
    expectReadBack(folder, path, written, "avc1", 8);
    // The timecode track of an H.264 take lists its chunks with 32-bit offsets, the video with 64.
    const std::vector<uint8_t> bytes = readFileBytes(path);
    auto atoms = [&bytes](const char* type) {
        size_t n = 0;
        for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), type, type + 4)) != bytes.end(); ++at)
            ++n;
        return n;
    };
    EXPECT_EQ(atoms("stco"), 1u);
    EXPECT_EQ(atoms("co64"), 1u);
    const std::string size = runTool("ffprobe -v error -select_streams v:0 -show_entries stream=width,height "
                                     "-of csv=p=0 " + shellQuote(path));
    EXPECT_EQ(size, "360,242\n");
}

TEST(MovLongGop, H264TakesCodeTheirSoundAsAacTracks)
{
    TessarayEncoderParams params = longGopParams(TsyResolution::NTSC, TsyRate::Fps29_97, TsyCodec::H264Cpu, 1430);
    TessarayH264Encoder encoder(params);
    ASSERT_TRUE(encoder.open(false));
    auto allocator = std::make_shared<TrackingAllocator>();
    std::list<TessarayFrameBuffer> pictures = encodeAll(encoder, 8, allocator);
    ASSERT_EQ(pictures.size(), 8u);
    struct Case {
        TessarayWrapper wrapper;
        uint32_t channels;
        const char* tracks; // ffprobe's codec, profile, tag, rate and channels of each
    };
    const char* const twoPairs = "aac,LC,mp4a,48000,2\naac,LC,mp4a,48000,2\n";
    const Case cases[] = {
        {TsyWrapper::MOV, 5, "aac,LC,mp4a,48000,2\naac,LC,mp4a,48000,2\naac,LC,mp4a,48000,1\n"}, // the odd channel alone
        {TsyWrapper::MP4, 4, twoPairs},
        {TsyWrapper::MOV2And51, 8, "aac,LC,mp4a,48000,2\naac,LC,mp4a,48000,6\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrapper);
        params.wrapper = c.wrapper;
        TempFolder folder;
        const std::string path = folder / "h264aac.mov";
        writeMovie(path, params, pictures, c.channels);
        const std::string sound = runTool("ffprobe -v error -select_streams a -show_entries "
                                          "stream=codec_name,codec_tag_string,profile,channels,sample_rate "
                                          "-of csv=p=0 " + shellQuote(path));
        EXPECT_EQ(sound, c.tracks);
        EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0 -f null - 2>&1"), "");
        // 8 frames of 1602 samples, and at most the encoder's delay and last block more.
        const std::string samples = runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) +
                                            " -map 0:a:0 -f s16le - | wc -c");
        const long decoded = std::stol(samples) / 4;
        EXPECT_GE(decoded, 8 * 1602);
        EXPECT_LE(decoded, 8 * 1602 + 3 * 1024);
    }
}

TEST(MovLongGop, AnH264PictureWithoutDecoderConfigurationGivesNoMovie)
{
    const TessarayEncoderParams params = longGopParams(TsyResolution::NTSC, TsyRate::Fps29_97, TsyCodec::H264Cpu, 1430);
    TempFolder folder;
    TessarayMOVWriter writer(true);
    ASSERT_TRUE(writer.open(folder / "none.mov", params));
    Bytes picture(64, 1);
    auto buffer = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
    buffer->setUsedLength(picture.size());
    int32_t bytes = 0;
    EXPECT_FALSE(writer.writeFrame(0, buffer, nullptr, TessarayTimecode(1, 0, 0, 0, false, 30), bytes));
    writer.close();
}

} // namespace
