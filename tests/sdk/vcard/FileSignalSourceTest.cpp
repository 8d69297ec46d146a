#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"

#include "sdk/vcard/FileSignalSource.h"

#include <gtest/gtest.h>

#include <fstream>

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
