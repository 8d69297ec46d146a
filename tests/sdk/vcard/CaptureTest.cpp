#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"

#include "sdk/vcard/DiskCapture.h"
#include "sdk/vcard/LoopbackSource.h"
#include "sdk/vcard/MemoryCapture.h"
#include "sdk/vcard/PicturePacker.h"
#include "sdk/vcard/TestSignalSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace vcard;

namespace {

CardFramePtr bars(const char* format, PixelLayout layout, uint32_t channels, uint64_t tick)
{
    static TestSignalSource source;
    return source.render(FrameRequest{*parseVideoFormat(format), layout, channels, tick, false});
}

} // namespace

TEST(Capture, DiskDumpOpensInFfprobeWithTheStatedSizeAndFormat)
{
    struct Case {
        PixelLayout layout;
        const char* probeArgs;
        const char* codec;
    };
    const Case cases[] = {
        {PixelLayout::Uyvy8, "-f rawvideo -pixel_format uyvy422", "rawvideo"},
        {PixelLayout::V210, "-f v210", "v210"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(layoutName(c.layout));
        TempFolder temp;
        OutputPort port(0, std::make_shared<DiskCapture>(temp.path(), "b0o0"));
        for (uint64_t k = 0; k < 5; ++k)
            port.air(bars("720p59.94", c.layout, 8, k), false);
        const auto files = std::dynamic_pointer_cast<DiskCapture>(port.sink())->files();
        ASSERT_EQ(files.size(), 2u);
        const auto video = runTool(std::string("ffprobe -v error ") + c.probeArgs
                                      + " -video_size 1280x720 -framerate 60000/1001 -count_frames -show_entries"
                                        " stream=codec_name,width,height,nb_read_frames -of csv=p=0 "
                                      + files[0]);
        EXPECT_EQ(video, std::string(c.codec) + ",1280,720,5\n");
        const auto audio = runTool("ffprobe -v error -show_entries stream=codec_name,sample_rate,channels,duration_ts"
                                      " -of csv=p=0 " + files[1]);
        // 801 + 801 + 800 + 801 + 801 samples of 8 channels.
        EXPECT_EQ(audio, "pcm_s32le,48000,8,4004\n");
    }
}

TEST(Capture, DiskStartsNewFilesOnAFormatChangeAndStopsOnAWriteError)
{
    TempFolder temp;
    auto disk = std::make_shared<DiskCapture>(temp.path(), "b1o2");
    disk->capture(bars("1080i50", PixelLayout::Uyvy8, 2, 0));
    disk->capture(bars("1080i50", PixelLayout::V210, 2, 1));
    const auto files = disk->files();
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(std::filesystem::path(files[0]).filename(), "b1o2-1-1080i50.uyvy");
    EXPECT_EQ(std::filesystem::path(files[3]).filename(), "b1o2-2-1080i50.wav");
    EXPECT_FALSE(disk->failed());

    DiskCapture full("/dev/full/none", "x"); // a folder that cannot exist
    full.capture(bars("486i59.94", PixelLayout::Uyvy8, 2, 0));
    EXPECT_TRUE(full.failed());
    EXPECT_TRUE(full.files().empty());
}

TEST(Capture, MemoryRingKeepsTheLastFrames)
{
    auto ring = std::make_shared<MemoryCapture>(3);
    OutputPort port(0, ring);
    for (uint64_t k = 0; k < 5; ++k)
        port.air(bars("486i59.94", PixelLayout::Uyvy8, 2, k), k == 4);
    const auto frames = ring->frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames.front()->sourceFrame, 2u);
    EXPECT_EQ(frames.back()->sourceFrame, 4u);
    EXPECT_EQ(ring->captured(), 5u);
    EXPECT_EQ(port.stats().aired, 5u);
    EXPECT_EQ(port.stats().repeated, 1u);
    EXPECT_EQ(port.lastAired(), frames.back());
}

TEST(Capture, PackingRoundTripsBothLayouts)
{
    const unsigned seed = 7;
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int width : {720, 1280, 1920, 2048, 3840, 14}) {
        PlanarLine line(width);
        for (auto* plane : {&line.y, &line.cb, &line.cr}) {
            for (auto& v : *plane)
                v = static_cast<uint16_t>(random() & 0x3FF);
        }
        PlanarLine back(width);
        std::vector<uint8_t> row(rowBytes(PixelLayout::V210, width));
        packLine(PixelLayout::V210, line, row.data());
        unpackLine(PixelLayout::V210, row.data(), back);
        EXPECT_EQ(back.y, line.y) << width;
        EXPECT_EQ(back.cb, line.cb) << width;
        EXPECT_EQ(back.cr, line.cr) << width;
        // The row is padded with black to whole 48-pixel groups.
        PlanarLine padded(static_cast<int>(row.size() / 128 * 48));
        unpackLine(PixelLayout::V210, row.data(), padded);
        const auto black = [](const std::vector<uint16_t>& plane, size_t from, uint16_t level) {
            return std::all_of(plane.begin() + static_cast<long>(from), plane.end(), [&](uint16_t v) { return v == level; });
        };
        EXPECT_TRUE(black(padded.y, line.y.size(), kBlackY) && black(padded.cb, line.cb.size(), kBlackC)
                    && black(padded.cr, line.cr.size(), kBlackC))
            << width;
        // 8 bits keep the top bits of each sample.
        row.assign(rowBytes(PixelLayout::Uyvy8, width), 0);
        packLine(PixelLayout::Uyvy8, line, row.data());
        unpackLine(PixelLayout::Uyvy8, row.data(), back);
        EXPECT_EQ(back.y[width - 1], line.y[static_cast<size_t>(width - 1)] & 0x3FC);
    }
}

TEST(Capture, LoopbackCarriesTheAiredFrameInTheInputsLayout)
{
    auto output = std::make_shared<OutputPort>(0, nullptr);
    LoopbackSource loop(output);
    const auto format = *parseVideoFormat("1080p25");
    FrameRequest request{format, PixelLayout::Uyvy8, 4, 0, false};
    EXPECT_FALSE(loop.render(request)); // nothing aired yet: no signal
    EXPECT_FALSE(loop.nativeFormat());

    const auto v210 = bars("1080p25", PixelLayout::V210, 2, 9);
    output->air(v210, false);
    EXPECT_EQ(loop.nativeFormat(), format);
    const auto got = loop.render(request);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->video, bars("1080p25", PixelLayout::Uyvy8, 2, 9)->video);
    EXPECT_EQ(got->sourceFrame, 9u);
    EXPECT_EQ(got->timecode, v210->timecode);
    ASSERT_EQ(got->audioChannels, 4u);
    EXPECT_EQ(got->audio[12 * 4], v210->audio[12 * 2]);
    EXPECT_EQ(got->audio[12 * 4 + 3], 0); // channels the output did not carry are silent
    request.audioChannels = 0; // an input with its audio off
    const auto mute = loop.render(request);
    ASSERT_TRUE(mute);
    EXPECT_EQ(mute->audioChannels, 0u);
    EXPECT_TRUE(mute->audio.empty());
    request.format = *parseVideoFormat("1080i50");
    EXPECT_FALSE(loop.render(request)); // another format on the wire
}
