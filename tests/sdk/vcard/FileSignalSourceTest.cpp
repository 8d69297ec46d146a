#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"

#include "sdk/vcard/FileSignalSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace vcard;

TEST(FileSignalSource, DecodesScalesAndLoopsAFile)
{
    TempFolder temp;
    const auto clip = temp / "clip.mov";
    // Six frames of 25 fps video with a stereo 1 kHz tone.
    runTool("ffmpeg -nostdin -v error -f lavfi -i testsrc=size=160x90:rate=25 -f lavfi -i sine=frequency=1000:sample_rate=44100"
                          " -ac 2 -t 0.24 -c:v mpeg4 -c:a pcm_s16le -y " + clip);
    std::string error;
    auto source = FileSignalSource::open(clip, "10:00:00:00", error);
    ASSERT_TRUE(source) << error;
    const auto format = *parseVideoFormat("486i59.94");
    uint64_t audible = 0;
    EXPECT_EQ(runningTimecode("00:00:00:00", {30000, 1001}, 1078920).text(), "10:00:00;00");
    for (uint64_t k = 0; k < 14; ++k) { // past the end: the file loops
        const auto f = source->render(FrameRequest{format, PixelLayout::V210, 4, k, false});
        ASSERT_TRUE(f) << k;
        EXPECT_EQ(f->video.size(), 1920u * 486);
        EXPECT_EQ(f->audioSampleFrames(), audioSamplesForFrame(format.rate, k));
        for (uint32_t s = 0; s < f->audioSampleFrames(); ++s)
            audible += f->audio[s * 4] != 0 && f->audio[s * 4 + 2] == 0;
        EXPECT_EQ(f->timecode->frameCount(30), k + 1078920); // 10:00:00;00 is frame 1078920 at 29.97
    }
    EXPECT_GT(audible, 1000u); // the tone arrived on the file's two channels only
}

// A file already in planar 10-bit 4:2:2 at the signal's size is packed as it lies and any other
// is scaled first: either way each tick carries the picture FFmpeg packs from the same frames.
TEST(FileSignalSource, PacksPlanar422AsItLiesAndScalesOtherPictures)
{
    TempFolder temp;
    const auto clip420 = temp / "420.nut";
    const auto clip422 = temp / "422.nut";
    const auto packed = temp / "packed.v210";
    // Fresh noise in every frame, so that a stale or misplaced row shows.
    runTool("ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=720x486:rate=30000/1001,noise=alls=30:allf=t+u"
            " -frames:v 3 -pix_fmt yuv420p -c:v rawvideo -y " + clip420);
    // The 4:2:2 file holds what the scaler makes of the 4:2:0 one.
    runTool("ffmpeg -nostdin -v error -i " + clip420 + " -sws_flags bilinear -pix_fmt yuv422p10le -c:v rawvideo -y "
            + clip422);
    runTool("ffmpeg -nostdin -v error -i " + clip422 + " -c:v v210 -f rawvideo -y " + packed);
    std::ifstream in(packed, std::ios::binary);
    const std::vector<uint8_t> expected{std::istreambuf_iterator<char>(in), {}};
    const size_t pictureBytes = 1920u * 486;
    ASSERT_EQ(expected.size(), 3 * pictureBytes);
    const auto format = *parseVideoFormat("486i59.94");
    for (const auto& clip : {clip422, clip420}) {
        SCOPED_TRACE(clip);
        CardFramePtr held; // outlives the source that made it
        std::string error;
        auto source = FileSignalSource::open(clip, "00:00:00:00", error);
        ASSERT_TRUE(source) << error;
        for (uint64_t k = 0; k < 6; ++k) { // past the end; the frames let go give their memory to later ones
            const auto f = source->render(FrameRequest{format, PixelLayout::V210, 2, k, false});
            ASSERT_TRUE(f) << k;
            ASSERT_EQ(f->video.size(), pictureBytes);
            EXPECT_TRUE(std::equal(f->video.begin(), f->video.end(), expected.begin() + static_cast<long>(k % 3 * pictureBytes)))
                << k;
            if (k == 1)
                held = f;
        }
        EXPECT_TRUE(std::equal(held->video.begin(), held->video.end(), expected.begin() + static_cast<long>(pictureBytes)));
    }
}

// Broadcast streams may switch their audio mid-way (a stereo programme followed by a mono one).
TEST(FileSignalSource, AudioThatTurnsFromStereoToMonoMidStreamKeepsBothChannels)
{
    TempFolder temp;
    // Three frames of 25 fps video with five MPEG audio frames of a tone, once in stereo and
    // once in mono; transport streams play on when joined end to end.
    for (const char* channels : {"2", "1"}) {
        runTool(std::string("ffmpeg -nostdin -v error -f lavfi -i testsrc=size=64x48:rate=25"
                            " -f lavfi -i sine=frequency=1000:sample_rate=48000 -t 0.12 -ac ")
                + channels + " -c:v mpeg2video -c:a mp2 -f mpegts -y " + shellQuote(temp / channels + ".ts"));
    }
    const auto clip = temp / "switch.ts";
    runTool("cat " + shellQuote(temp / "2.ts") + " " + shellQuote(temp / "1.ts") + " > " + shellQuote(clip));
    std::string error;
    auto source = FileSignalSource::open(clip, "00:00:00:00", error);
    ASSERT_TRUE(source) << error;
    const auto format = *parseVideoFormat("576i50");
    uint64_t audible[2] = {0, 0};
    for (uint64_t k = 0; k < 12; ++k) { // the whole file twice
        const auto f = source->render(FrameRequest{format, PixelLayout::Uyvy8, 2, k, false});
        ASSERT_TRUE(f) << k;
        ASSERT_EQ(f->audioSampleFrames(), 1920u);
        for (uint32_t s = 0; s < 1920; ++s) {
            for (uint32_t c = 0; c < 2; ++c)
                audible[c] += f->audio[s * 2 + c] != 0;
        }
    }
    // The mono half comes out on both channels, so each carries the tone all through.
    EXPECT_GT(audible[0], 20000u);
    EXPECT_GT(audible[1], 20000u);
}

TEST(FileSignalSource, DamagedOrMissingFilesAreRefusedClearly)
{
    TempFolder temp;
    const auto junk = temp / "junk.mov";
    std::ofstream(junk) << std::string(4096, 'x');
    for (const auto& path : {junk, temp / "missing.mov"}) {
        std::string error;
        EXPECT_FALSE(FileSignalSource::open(path, "00:00:00:00", error));
        EXPECT_EQ(error.rfind("media file '" + path + "': ", 0), 0u) << error;
    }
}
