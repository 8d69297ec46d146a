// The whole program plays a clip from the window out of a Bluefish444-shaped card in its two-in
// two-out mode, on a manual clock: an ffmpeg-made QuickTime movie of 4 s at 1080p25, its pictures
// moving and noisy and stored uncompressed as 10-bit 4:2:2, its sound a 997 Hz tone (not a whole
// number of cycles a frame, so that sound moved by a frame shows), entered in the clip database on
// drive E:, is played with taps on the strip, the clip page and the playback page once a first run
// has set the channel to 1080p25 (a fresh project on this card starts at 2K 23.98). What the card's
// first output airs goes to disk as the card holds it: ffprobe reads the pictures' file as v210;
// from the press on to the clip's last frame each aired picture is, bit for bit, the clip's
// picture its timecode names, in order; and the sound the card decodes back from each frame's
// HANC data is the clip's under that picture, sample for sample.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/AiredFrames.h"
#include "helpers/DriveEClips.h"
#include "helpers/PictureDigests.h"
#include "helpers/ProbeRanWell.h"
#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Named apart: the suite's files are built as one, and each has such helpers.
namespace {
namespace bfplayout {


constexpr int kClipFrames = 100;
constexpr size_t kSamplesPerFrame = 48000 / 25;

// The card, the movie in e/Play/ and its entry in the clip database.
::testing::AssertionResult prepared(const TempFolder& folder)
{
    prepareProbeFolder(folder.path(), R"({"boards": [{"maker": "bluefish", "clock": "manual", "identity": {"cardMode": 1},)"
                                      R"( "inputs": [{"format": "1080p25"}, {"format": "1080p25"}], "outputs": [{}, {}]}]})");
    int status = -1;
    const std::string made = runTool(
        "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1920x1080:r=25,format=yuv422p10le,noise=alls=12:allf=t "
        "-f lavfi -i sine=f=997:r=48000 -t 4 -c:v v210 -c:a pcm_s24le -timecode 10:00:00:00 " +
            shellQuote(makeDriveEPlayFolder(folder) + "/a.mov") + " 2>&1",
        &status);
    if (status != 0)
        return ::testing::AssertionFailure() << "ffmpeg could not make the movie: " << made;
    const std::string entered = enterDriveEClips(
        folder, "INSERT INTO takes (id, name, path_id, codec, quality, resolution, fps, interlaced, dropframe, "
                "startTimecodeFrames, durationFrames, audioChannels, wrapper, pixelFormat) VALUES (1, 'a.mov', 2, " +
                    std::to_string(TsyCodec::Uncompressed) + ", " + std::to_string(kUncompressedQuality) + ", " +
                    std::to_string(TsyResolution::HD1080p) + ", " + std::to_string(TsyRate::Fps25) +
                    ", 0, 0, 900000, 100, 1, " + std::to_string(TsyWrapper::MOV) + ", " +
                    std::to_string(TsyPixelFormat::YUV10) + ");");
    if (!entered.empty())
        return ::testing::AssertionFailure() << entered;
    return ::testing::AssertionSuccess();
}

// The first `count` 32-bit samples a command writes (fewer when it writes fewer).
std::vector<int32_t> readSamples(const std::string& command, size_t count)
{
    std::vector<int32_t> samples(count);
    std::FILE* pipe = popen(("exec </dev/null; " + command).c_str(), "r");
    if (!pipe)
        return {};
    samples.resize(std::fread(samples.data(), sizeof(int32_t), count, pipe));
    pclose(pipe);
    return samples;
}

TEST(Application, BluefishAClipPlayedFromTheWindowAirsOnTheCardsOutputBitForBit)
{
    TempFolder folder;
    ASSERT_TRUE(prepared(folder));
    ASSERT_TRUE(ranWell(folder, {"set-up-input", std::to_string(TsyResolution::HD1080p), std::to_string(TsyRate::Fps25),
                                 "uncompressed"}));
    ASSERT_EQ(readFileText(folder / "set-up.txt"), "done\n");
    ASSERT_TRUE(ranWell(folder, {"play"}));
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");

    // Every aired frame is in the pictures' file as ffprobe reads it.
    const std::vector<AiredFrame> aired = airedFrames(folder / "aired.txt");
    EXPECT_EQ(probedPictureCount(folder / "aired.v210"), std::to_string(aired.size()) + "\n");
    // The clip's run starts at the last frame that held its first picture before it moved on,
    // and ends with its last picture.
    const size_t start = clipRunStart(aired);
    ASSERT_LT(start + 1, aired.size()) << readFileText(folder / "aired.txt");
    EXPECT_EQ(aired.back().timecode, clipTimecode(kClipFrames - 1));

    // Each aired picture is, bit for bit, the clip's picture its timecode names, and the
    // timecodes never run back. The board's clock is paced to the playback engine, not to the
    // output's thread, which a loaded machine may let come late for an interrupt: the card then
    // airs the frame before once more and the late one is passed over, as on a card that ticks
    // in real time.
    const std::vector<std::string> wanted = pictureDigests(folder / "e/Play/a.mov");
    ASSERT_EQ(wanted.size(), size_t(kClipFrames));
    const std::vector<std::string> played = pictureDigests(folder / "aired.v210", "yuv422p10le", "-f v210 -video_size 1920x1080");
    ASSERT_EQ(played.size(), aired.size());
    std::vector<int> frames;
    for (size_t i = start; i < aired.size(); ++i) {
        const int n = clipFrame(aired[i].timecode);
        ASSERT_TRUE(n >= 0 && n < kClipFrames) << "frame " << i << " airs " << aired[i].timecode;
        ASSERT_TRUE(frames.empty() || n >= frames.back()) << "frame " << i << " airs " << aired[i].timecode;
        EXPECT_EQ(played[i], wanted[size_t(n)]) << "frame " << i << ", " << aired[i].timecode;
        frames.push_back(n);
    }

    // The sound of each frame after the held first one is the clip's under that picture, sample
    // for sample on the first channel: the 24 bits the frame's HANC data carries, at the top of
    // each 32-bit sample.
    const std::vector<int32_t> tone =
        readSamples("ffmpeg -nostdin -v error -i " + shellQuote(folder / "e/Play/a.mov") + " -f s32le -c:a pcm_s32le -",
                    size_t(kClipFrames) * kSamplesPerFrame);
    ASSERT_EQ(tone.size(), size_t(kClipFrames) * kSamplesPerFrame);
    std::ifstream pcm(folder / "aired.pcm", std::ios::binary);
    size_t at = 0;
    for (size_t i = 0; i < aired.size(); ++i) {
        const size_t count = size_t(aired[i].channels) * aired[i].samples;
        std::vector<int32_t> sound(count);
        ASSERT_TRUE(pcm.read(reinterpret_cast<char*>(sound.data()), std::streamsize(count * sizeof(int32_t))));
        at += count;
        if (i <= start)
            continue;
        ASSERT_EQ(aired[i].samples, kSamplesPerFrame) << "frame " << i;
        ASSERT_GE(aired[i].channels, 1u);
        const size_t first = size_t(frames[i - start]) * kSamplesPerFrame;
        size_t differing = 0;
        for (size_t k = 0; k < kSamplesPerFrame; ++k)
            differing += sound[k * aired[i].channels] != tone[first + k];
        EXPECT_EQ(differing, 0u) << "frame " << i << ", " << aired[i].timecode;
    }
    EXPECT_EQ(std::filesystem::file_size(folder / "aired.pcm"), at * sizeof(int32_t));
}

} // namespace bfplayout
} // namespace
