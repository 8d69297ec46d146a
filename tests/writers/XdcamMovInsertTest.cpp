// Inserts into long-GOP XDCAM HD 422 movies made by FFmpeg and by our own encoder and movie
// writer: 20 uncompressed pictures at frame 54 of 96. The movie keeps its size and timecode
// and decodes without a word; every GOP outside the insert keeps its very bytes, the inserted
// frames show the new pictures, and the recorded frames coded again with them (the rest of the
// first and last GOP the insert touches) still show the recorded pictures.

#include "InsertFixtures.h"
#include "MediaFixtures.h"
#include "XdcamTakes.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "writers/MediaFileWriterFactory.h"
#include "writers/insert/TessarayMOVInsertWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

using namespace xdcamtakes;

// GOPs of 12: the insert starts inside the GOP of frame 48, covers the GOP of frame 60 whole and
// ends inside the GOP of frame 72, with whole GOPs before and after it that it must leave as
// they are. Its timecode, 01:00:01:04, has seconds and frames.
constexpr uint32_t kXdcamFrames = 96;
constexpr uint32_t kXdcamInsertAt = 54;
constexpr uint32_t kXdcamInsertCount = 20;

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

class XdcamMovInsert : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<TempFolder>();
        const TempFolder& folder = *s_folder;
        // XDCAM HD 422 at 720p50 as FFmpeg codes it: closed GOPs, the rate held, no scene cuts.
        ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1280x720:r=50,noise=alls=30:allf=t+u "
                             "-frames:v " + std::to_string(kXdcamFrames) +
                             " -c:v mpeg2video -pix_fmt yuv422p -b:v 50M -minrate 50M -maxrate 50M -bufsize 9437184 "
                             "-g 12 -bf 2 -flags +cgop -sc_threshold 1000000000 -intra_vlc 1 -non_linear_quant 1 "
                             "-qmax 28 -dc 10 -timecode 01:00:00:00 " + shellQuote(folder / "ffmpeg.mov")),
                  0);
        recordXdcamTake(folder / "ours.mov", kXdcamFrames);
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    static inline std::unique_ptr<TempFolder> s_folder;
};

TEST_F(XdcamMovInsert, TwentyPicturesAtFrame54ReplaceTheirFramesAndLeaveTheRest)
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
        ASSERT_EQ(framesBefore.at(0).size(), kXdcamFrames);
        // The insert codes the recorded GOPs it falls in again, from the one it starts in to the
        // one after it ends.
        const std::vector<uint32_t> keys = keyFrames(path);
        ASSERT_GT(keys.size(), 2u);
        const uint32_t first = *(std::upper_bound(keys.begin(), keys.end(), kXdcamInsertAt) - 1);
        const uint32_t end = *std::lower_bound(keys.begin(), keys.end(), kXdcamInsertAt + kXdcamInsertCount);
        const std::vector<Bytes> lumaBefore = decodedLuma(folder, path, first, end);
        ASSERT_EQ(lumaBefore.size(), end - first);

        auto writer = createMediaFileWriter(TsyWrapper::MOV, TsyCodec::XDCAM, true, false);
        ASSERT_NE(dynamic_cast<TessarayMOVInsertWriter*>(writer.get()), nullptr);
        ASSERT_TRUE(writer->open(path, xdcamParams()));
        ASSERT_TRUE(writer->setInsertFrameInfo(
            TessarayTimecode(1, 0, int32_t(kXdcamInsertAt / 50), int32_t(kXdcamInsertAt % 50), false, 50)));
        std::vector<Bytes> inserted;
        for (uint32_t i = 0; i < kXdcamInsertCount; ++i) {
            Bytes picture = movingPicture(kXdcamInsertAt + i, true);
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
        ASSERT_EQ(framesAfter.at(0).size(), kXdcamFrames);
        for (uint32_t n = 0; n < kXdcamFrames; ++n) {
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
            if (n >= kXdcamInsertAt && n < kXdcamInsertAt + kXdcamInsertCount) {
                const Bytes& wanted = inserted[n - kXdcamInsertAt];
                EXPECT_GT(psnr(after.data(), wanted.data(), after.size()), 25.0) << "inserted frame " << n;
                EXPECT_LT(recorded, 20.0) << "inserted frame " << n;
            } else {
                // A recorded frame coded again stays well above what an inserted one scores; the
                // first after the insert, whose references are inserted pictures, a little under
                // 30 dB.
                EXPECT_GT(recorded, 28.0) << "recorded frame " << n << " coded again";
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
