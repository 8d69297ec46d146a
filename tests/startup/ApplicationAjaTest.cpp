// The whole program on a rig whose only card is AJA-shaped, on a manual clock, that offers
// 1080p25 alone, so that a fresh project takes it: a take recorded uncompressed from the card's
// input, fed an ffmpeg-made moving, noisy movie of 8-bit 4:2:2 pictures, holds the movie's
// pictures bit for bit, one after another; and an ffmpeg-made uncompressed movie selected in the
// window plays out of the card's output (its first connector is the input, so the output is its
// second) frame for frame as ffmpeg decodes it, bit for bit, with its timecode and its sound.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/AiredFrames.h"
#include "helpers/DriveEClips.h"
#include "helpers/PictureDigests.h"
#include "helpers/ProbeRanWell.h"
#include "helpers/ProbeRun.h"
#include "helpers/RecordedTake.h"
#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Named apart: the suite's files are built as one, and each has such helpers.
namespace {
namespace ajaroad {

constexpr int kSourceFrames = 30;
// The movie the window plays: 4 s at 25 fps from 10:00:00:00, as the probe's play run expects.
constexpr int kPlayedFrames = 100;
constexpr size_t kSamplesPerFrame = 48000 / 25;
// The board's connectors: one input, then the output the first channel plays on.
constexpr int kPlayedOutput = 1;

// One board of maker "aja" on a manual clock that offers 1080p25 alone, progressive and PsF
// (the card's formats 10 and 28: a clip plays out as PsF unless its playlist says otherwise);
// `input` holds the JSON members of its input.
std::string ajaRig(const std::string& input)
{
    return R"({"boards": [{"maker": "aja", "clock": "manual", "aja": {"videoFormats": [10, 28]}, "inputs": [{)" + input +
           R"(}], "outputs": [{}, {}]}]})";
}

std::string playedTimecode(int n)
{
    char text[24];
    std::snprintf(text, sizeof text, "10:00:%02d:%02d", n / 25, n % 25);
    return text;
}

TEST(Application, AjaAnUncompressedTakeHoldsTheInputsPicturesBitForBit)
{
    TempFolder folder;
    const std::string clip = folder / "noise.mov";
    int status = -1;
    const std::string made = runTool("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1920x1080:r=25,"
                                     "noise=alls=24:allf=t -frames:v " + std::to_string(kSourceFrames) +
                                         " -c:v rawvideo -pix_fmt uyvy422 " + shellQuote(clip) + " 2>&1",
                                     &status);
    ASSERT_EQ(status, 0) << made;
    const std::vector<std::string> source = pictureDigests(clip, "yuv422p");
    ASSERT_EQ(source.size(), size_t(kSourceFrames));
    prepareProbeFolder(folder.path(), ajaRig(R"("source": "file", "path": ")" + clip + "\""));

    // The channel set up to record uncompressed pictures (the fresh project is at the card's
    // format already), then a take of 40 frames.
    ASSERT_TRUE(ranWell(folder, {"set-up-input", std::to_string(TsyResolution::HD1080p), std::to_string(TsyRate::Fps25),
                                 "uncompressed"}));
    ASSERT_EQ(readFileText(folder / "set-up.txt"), "done\n");
    ASSERT_TRUE(ranWell(folder, {"record-input", "40"}));
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n") << readFileText(folder / "stderr.txt");

    const std::string movie = recordedFile(folder / "list.xml");
    const ProbedVideo video = probeVideo(movie);
    ASSERT_GE(video.frames, 40) << video.output;
    const std::vector<std::string> taken = pictureDigests(movie, "yuv422p");
    ASSERT_EQ(taken.size(), size_t(video.frames)) << video.output;

    // Each picture is one of the movie's bit for bit, the next after the one before: the input
    // loops the movie.
    std::map<std::string, int> sourceFrame;
    for (int i = 0; i < kSourceFrames; ++i)
        sourceFrame[source[size_t(i)]] = i;
    int previous = -1;
    for (size_t i = 0; i < taken.size(); ++i) {
        const auto found = sourceFrame.find(taken[i]);
        ASSERT_NE(found, sourceFrame.end()) << "picture " << i << " is none of the movie's (" << video.output << ")";
        if (previous >= 0) {
            EXPECT_EQ(found->second, (previous + 1) % kSourceFrames) << "picture " << i;
        }
        previous = found->second;
    }
}

TEST(Application, AjaAClipSelectedInTheWindowPlaysOutOfTheCardsOutputFrameForFrame)
{
    TempFolder folder;
    prepareProbeFolder(folder.path(), ajaRig(""));
    // A moving, noisy movie of uncompressed 10-bit 4:2:2 pictures with a 1 kHz tone, entered in
    // the clip database on drive E: as an uncompressed take.
    const std::string played = makeDriveEPlayFolder(folder) + "/a.mov";
    int status = -1;
    const std::string made = runTool("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1920x1080:r=25,"
                                     "format=yuv422p10le,noise=alls=6:allf=t -f lavfi -i sine=f=1000:r=48000 -t 4 "
                                     "-c:v v210 -c:a pcm_s24le -timecode 10:00:00:00 " +
                                         shellQuote(played) + " 2>&1",
                                     &status);
    ASSERT_EQ(status, 0) << made;
    ASSERT_EQ(enterDriveEClips(folder, "INSERT INTO takes (id, name, path_id, codec, quality, resolution, fps, "
                                       "interlaced, dropframe, startTimecodeFrames, durationFrames, audioChannels, "
                                       "wrapper, pixelFormat) VALUES (1, 'a.mov', 2, " +
                                           std::to_string(TsyCodec::Uncompressed) + ", " +
                                           std::to_string(kUncompressedQuality) + ", " +
                                           std::to_string(TsyResolution::HD1080p) + ", " + std::to_string(TsyRate::Fps25) +
                                           ", 0, 0, 900000, 100, 1, " + std::to_string(TsyWrapper::MOV) + ", " +
                                           std::to_string(TsyPixelFormat::YUV10) + ");"),
              "");
    ASSERT_TRUE(ranWell(folder, {"play", std::to_string(kPlayedOutput)}));
    ASSERT_EQ(readFileText(folder / "recorded.txt"), "done\n");

    // ffprobe reads every kept frame from the raw pictures; the clip's run starts at its first
    // frame after what the output aired before play began.
    const std::vector<AiredFrame> aired = airedFrames(folder / "aired.txt");
    const std::string pictures = folder / "aired.v210";
    const std::string raw = "-f v210 -video_size 1920x1080 -framerate 25";
    EXPECT_EQ(runTool("ffprobe -v error " + raw + " -count_frames -show_entries stream=nb_read_frames -of csv=p=0 " +
                      shellQuote(pictures)),
              std::to_string(aired.size()) + "\n");
    size_t start = 0;
    while (start + 1 < aired.size() && aired[start + 1].timecode == playedTimecode(0))
        ++start;
    ASSERT_GE(aired.size(), start + kPlayedFrames) << readFileText(folder / "aired.txt");
    std::string timecodes, expectedTimecodes;
    for (int n = 0; n < kPlayedFrames; ++n) {
        timecodes += aired[start + size_t(n)].timecode + "\n";
        expectedTimecodes += playedTimecode(n) + "\n";
    }
    EXPECT_EQ(timecodes, expectedTimecodes);

    // The played pictures are ffmpeg's own decode of the movie, bit for bit.
    const std::vector<std::string> want = pictureDigests(played, "yuv422p10le");
    const std::vector<std::string> got = pictureDigests(pictures, "yuv422p10le", raw);
    ASSERT_EQ(want.size(), size_t(kPlayedFrames));
    ASSERT_GE(got.size(), start + kPlayedFrames);
    for (int n = 0; n < kPlayedFrames; ++n)
        EXPECT_EQ(got[start + size_t(n)], want[size_t(n)]) << "frame " << n;

    // The tone on the first channel sample for sample, its 24 bits in the top of each sample.
    EXPECT_EQ(airedSoundDifference(folder.path(), aired, start, size_t(kPlayedFrames) * kSamplesPerFrame, played), 0);
}

} // namespace ajaroad
} // namespace
