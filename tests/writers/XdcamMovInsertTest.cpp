// Inserts into long-GOP XDCAM HD 422 movies made by FFmpeg and by our own encoder and movie
// writer: 50 uncompressed pictures at frame 100 of 300. The movie keeps its size and timecode
// and decodes without a word; every GOP outside the insert keeps its very bytes, the inserted
// frames show the new pictures, and the recorded frames coded again with them (the rest of the
// first and last GOP the insert touches) still show the recorded pictures.

#include "InsertFixtures.h"
#include "MediaFixtures.h"

#include "../buffers/BufferTestSupport.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "encode/TessarayXDCAMEncoder.h"
#include "writers/MediaFileWriterFactory.h"
#include "writers/TessarayMOVInsertWriter.h"
#include "writers/TessarayMOVWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <sstream>

namespace {

constexpr uint32_t kFrames = 300;
constexpr uint32_t kInsertAt = 100;
constexpr uint32_t kInsertCount = 50;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr size_t kPitch = kWidth * 2;

TessarayEncoderParams xdcamParams()
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::HD720p;
    params.frameRate = TsyRate::Fps50;
    params.codec = TsyCodec::XDCAM;
    params.quality = 1140; // HD 422 at 1280 x 720
    params.pixelFormat = TsyPixelFormat::YUV8;
    params.wrapper = TsyWrapper::MOV;
    params.numAudioChannels = 2;
    return params;
}

// A UYVY picture of bars that move with the frame, under noise; `insert` pictures move the other
// way in other colours.
Bytes movingPicture(uint32_t frame, bool insert)
{
    Bytes picture(kPitch * kHeight);
    uint32_t seed = frame * 2654435761u + (insert ? 977u : 13u);
    const int shift = int(frame) * (insert ? -7 : 5);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* line = picture.data() + size_t(y) * kPitch;
        for (int x = 0; x < kWidth / 2; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 27) - 16;
            const int bars = ((2 * x + shift + 4096) / 64 % 2) * 90 + ((y + frame * 3) / 48 % 2) * 40;
            line[4 * x] = uint8_t(insert ? 60 + (x / 40 % 3) * 50 : 128 + ((x + y) / 80 % 2) * 30);
            const int luma = insert ? 200 - bars : 50 + bars; // the insert's bars are inverted
            line[4 * x + 1] = uint8_t(std::clamp(luma + noise, 16, 235));
            line[4 * x + 2] = uint8_t(insert ? 200 - (y / 60 % 2) * 70 : 120);
            line[4 * x + 3] = uint8_t(std::clamp(luma - noise / 2, 16, 235));
        }
    }
    return picture;
}

Bytes lumaOf(const Bytes& picture)
{
    Bytes luma(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < luma.size(); ++i)
        luma[i] = picture[2 * i + 1];
    return luma;
}

double psnr(const uint8_t* a, const uint8_t* b, size_t size)
{
    double sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += double(a[i] - b[i]) * double(a[i] - b[i]);
    return sum == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * double(size) / sum);
}

// The luma of the decoded frames first to end - 1.
std::vector<Bytes> decodedLuma(const TempFolder& folder, const std::string& path, uint32_t first, uint32_t end)
{
    const std::string raw = folder / "luma.raw";
    EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -y -i " + shellQuote(path) + " -vf \"select=between(n\\," +
                         std::to_string(first) + "\\," + std::to_string(end - 1) +
                         ")\" -vsync 0 -pix_fmt gray -f rawvideo " + shellQuote(raw)),
              0);
    const Bytes bytes = readFileBytes(raw);
    std::vector<Bytes> frames;
    const size_t frameBytes = size_t(kWidth) * kHeight;
    for (size_t at = 0; at + frameBytes <= bytes.size(); at += frameBytes)
        frames.emplace_back(bytes.begin() + long(at), bytes.begin() + long(at + frameBytes));
    return frames;
}

// The frames whose samples are sync samples, in stored order.
std::vector<uint32_t> keyFrames(const std::string& path)
{
    std::istringstream flags(runTool("ffprobe -v error -select_streams v:0 -show_entries packet=flags -of csv=p=0 " +
                                     shellQuote(path)));
    std::vector<uint32_t> keys;
    uint32_t n = 0;
    for (std::string line; std::getline(flags, line); ++n)
        if (!line.empty() && line[0] == 'K')
            keys.push_back(n);
    return keys;
}

std::string timecodeOf(const std::string& path)
{
    return runTool("ffprobe -v error -show_entries stream_tags=timecode -of csv=p=0 " + shellQuote(path));
}

// Our take: the moving pictures coded by our XDCAM encoder, with stereo sound, from 01:00:00:00.
void recordOurs(const std::string& path)
{
    const TessarayEncoderParams params = xdcamParams();
    TessarayXDCAMEncoder encoder(params, false);
    ASSERT_TRUE(encoder.open(false));
    TessarayMOVWriter writer(true);
    ASSERT_TRUE(writer.open(path, params));
    auto allocator = std::make_shared<TrackingAllocator>();
    MediaFixtures sound(TsyResolution::HD720p, 2);
    std::deque<std::unique_ptr<TessarayFrameBuffer>> waiting;
    TessarayTimecode timecode(1, 0, 0, 0, false, 50);
    uint32_t written = 0;
    auto writeOldest = [&]() {
        std::shared_ptr<TessarayFrameBuffer> picture(std::move(waiting.front()));
        waiting.pop_front();
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(written++, picture, sound.audio(960), timecode, bytes));
        timecode.incrementFrame(50);
    };
    for (uint32_t n = 0; n < kFrames; ++n) {
        const Bytes picture = movingPicture(n, false);
        waiting.push_back(std::make_unique<TessarayFrameBuffer>(nullptr, 0, nullptr, true, allocator));
        uint32_t size = 0;
        if (encoder.encodeRaw(picture.data(), *waiting.back(), size, int32_t(n), "01:00:00:00", 0) == 1)
            writeOldest();
    }
    TessarayFrameBuffer none(nullptr, 0, nullptr, false, allocator);
    uint32_t size = 0;
    encoder.encodeRaw(nullptr, none, size, 0, "", 0);
    while (!waiting.empty())
        writeOldest();
    writer.close();
    EXPECT_EQ(written, kFrames);
}

class XdcamMovInsert : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<TempFolder>();
        const TempFolder& folder = *s_folder;
        // XDCAM HD 422 at 720p50 as FFmpeg codes it: closed GOPs, the rate held, no scene cuts.
        ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1280x720:r=50,noise=alls=30:allf=t+u "
                             "-frames:v " + std::to_string(kFrames) +
                             " -c:v mpeg2video -pix_fmt yuv422p -b:v 50M -minrate 50M -maxrate 50M -bufsize 9437184 "
                             "-g 12 -bf 2 -flags +cgop -sc_threshold 1000000000 -intra_vlc 1 -non_linear_quant 1 "
                             "-qmax 28 -dc 10 -timecode 01:00:00:00 " + shellQuote(folder / "ffmpeg.mov")),
                  0);
        recordOurs(folder / "ours.mov");
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    static inline std::unique_ptr<TempFolder> s_folder;
};

TEST_F(XdcamMovInsert, FiftyPicturesAtFrame100ReplaceTheirFramesAndLeaveTheRest)
{
    for (const char* name : {"ffmpeg.mov", "ours.mov"}) {
        SCOPED_TRACE(name);
        const TempFolder& folder = *s_folder;
        const std::string path = folder / "take.mov";
        std::filesystem::remove(path);
        std::filesystem::copy_file(folder / name, path);
        const auto size = std::filesystem::file_size(path);
        const std::string timecode = timecodeOf(path);
        ASSERT_NE(timecode.find("01:00:00:00"), std::string::npos) << timecode;
        const PacketHashes packetsBefore = packetHashes(path);
        const PacketHashes framesBefore = packetHashes(path, true);
        ASSERT_EQ(framesBefore.at(0).size(), kFrames);
        // The insert codes the recorded GOPs it falls in again, from the one it starts in to the
        // one after it ends.
        const std::vector<uint32_t> keys = keyFrames(path);
        ASSERT_GT(keys.size(), 2u);
        const uint32_t first = *(std::upper_bound(keys.begin(), keys.end(), kInsertAt) - 1);
        const uint32_t end = *std::lower_bound(keys.begin(), keys.end(), kInsertAt + kInsertCount);
        const std::vector<Bytes> lumaBefore = decodedLuma(folder, path, first, end);
        ASSERT_EQ(lumaBefore.size(), end - first);

        auto writer = createMediaFileWriter(TsyWrapper::MOV, TsyCodec::XDCAM, true, false);
        ASSERT_NE(dynamic_cast<TessarayMOVInsertWriter*>(writer.get()), nullptr);
        ASSERT_TRUE(writer->open(path, xdcamParams()));
        ASSERT_TRUE(writer->setInsertFrameInfo(TessarayTimecode(1, 0, 2, 0, false, 50)));
        std::vector<Bytes> inserted;
        for (uint32_t i = 0; i < kInsertCount; ++i) {
            Bytes picture = movingPicture(kInsertAt + i, true);
            Bytes pcm = soundSamples(i, 2, 960, 3);
            int32_t bytes = 0;
            EXPECT_TRUE(writer->writeFrame(0, pictureBuffer(picture), soundBuffer(pcm, 2, 3), {}, bytes)) << i;
            inserted.push_back(lumaOf(picture));
        }
        writer->close();

        EXPECT_EQ(std::filesystem::file_size(path), size);
        EXPECT_EQ(decodeErrors(path), "");
        EXPECT_EQ(timecodeOf(path), timecode);
        EXPECT_EQ(keyFrames(path), keys);
        const PacketHashes packetsAfter = packetHashes(path);
        const PacketHashes framesAfter = packetHashes(path, true);
        ASSERT_EQ(framesAfter.at(0).size(), kFrames);
        for (uint32_t n = 0; n < kFrames; ++n) {
            if (n >= first && n < end)
                continue;
            EXPECT_EQ(packetsAfter.at(0)[n], packetsBefore.at(0)[n]) << "sample " << n;
            EXPECT_EQ(framesAfter.at(0)[n], framesBefore.at(0)[n]) << "frame " << n;
        }
        const std::vector<Bytes> lumaAfter = decodedLuma(folder, path, first, end);
        ASSERT_EQ(lumaAfter.size(), end - first);
        for (uint32_t n = first; n < end; ++n) {
            const Bytes& after = lumaAfter[n - first];
            const double recorded = psnr(after.data(), lumaBefore[n - first].data(), after.size());
            if (n >= kInsertAt && n < kInsertAt + kInsertCount) {
                const Bytes& wanted = inserted[n - kInsertAt];
                EXPECT_GT(psnr(after.data(), wanted.data(), after.size()), 25.0) << "inserted frame " << n;
                EXPECT_LT(recorded, 20.0) << "inserted frame " << n;
            } else {
                EXPECT_GT(recorded, 30.0) << "recorded frame " << n << " coded again";
            }
        }
    }
}

// A movie whose GOPs are open (pictures after a GOP's start coded from the GOP before) cannot
// take an insert without changing frames outside it; it is refused and left as it was.
TEST_F(XdcamMovInsert, AMovieOfOpenGopsIsRefusedUntouched)
{
    const std::string path = *s_folder / "open.mov";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1280x720:r=50 -frames:v 30 -c:v mpeg2video "
                         "-pix_fmt yuv422p -b:v 50M -g 12 -bf 2 " + shellQuote(path)),
              0);
    const Bytes original = readFileBytes(path);
    TessarayMOVInsertWriter writer;
    EXPECT_FALSE(writer.open(path, xdcamParams()));
    Bytes picture = movingPicture(0, true);
    int32_t bytes = 0;
    EXPECT_FALSE(writer.writeFrame(0, pictureBuffer(picture), nullptr, {}, bytes));
    writer.close();
    EXPECT_TRUE(readFileBytes(path) == original);
}

} // namespace
