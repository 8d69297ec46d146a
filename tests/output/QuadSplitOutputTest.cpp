/*
 * Feeds four known pictures into a split output, ticks the simulated card behind it and compares
 * each quarter of the frame the card receives with a halved picture made by ffmpeg. The pictures
 * and their halves are made once for the suite and shared, while the pool, card and split output
 * are new for each test. Pictures go in through the per-channel virtual outputs and the result is
 * read back from the card. A tick takes what the channels have waiting, so frames must be sent
 * before it.
 */
#include "output/QuadSplitOutput.h"

#include "OutputTestStreamer.h"

#include "base/TSYThreadPoolImpl.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 576;
constexpr size_t kQuadRowBytes = kWidth * 2; // 8-bit 4:2:2
constexpr size_t kQuadFrameBytes = kQuadRowBytes * kHeight;
// Three full planes of a quarter-size picture: 3 * 360 * 288 = 311040 bytes.
constexpr size_t kHalfBytes = 3 * (kWidth / 2) * (kHeight / 2);

// Four noisy PAL pictures, one per channel, and ffmpeg's nearest-neighbour halving of each. The
// split output keeps the even pixels of the even lines and the chroma pair of each even pixel;
// ffmpeg's nearest neighbour of a halving takes the odd ones, so the reference is halved from
// the picture padded by one pixel and one line, in 4:4:4 so that each chroma sample stays whole.
class QuadSplitOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new TempFolder;
        const std::string channels = *folder / "channels.yuv";
        const std::string halves = *folder / "halves.yuv";
        int status = 0;
        // The padding makes the picture 722 x 578, so halved pixel x is padded pixel 2x + 1, which
        // is source pixel 2x. The crop then drops the last column and line, which come from the
        // padding.
        runTool("ffmpeg -v error -f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' -frames:v 4 "
                "-pix_fmt uyvy422 -f rawvideo -y " + channels + " && ffmpeg -v error -f rawvideo -pix_fmt uyvy422 "
                "-s 720x576 -i " + channels + " -sws_flags neighbor -vf 'format=yuv444p,pad=iw+2:ih+2:1:1,scale=361:289:flags=neighbor,"
                "crop=360:288:0:0' -pix_fmt yuv444p -f rawvideo -y " +
                halves, &status);
        ASSERT_EQ(status, 0);
        pictures = readFileBytes(channels);
        references = readFileBytes(halves);
        ASSERT_EQ(pictures.size(), 4 * kQuadFrameBytes);
    }
    static void TearDownTestSuite() { delete folder; }

    QuadSplitOutputTest() : split(&card, pool)
    {
        TessarayOutputStreamerSettings settings;
        settings.resolution = 1;
        getFrameGeometry(settings.width, settings.height, settings.interlaced, 1);
        settings.frameRate = 2;
        settings.pixelFormat = 1;
        settings.rowBytes = int32_t(kQuadRowBytes);
        // Channel 0 opens and runs the split output through its virtual output.
        EXPECT_EQ(split.output(0)->open(settings, nullptr), 0);
        EXPECT_EQ(split.output(0)->run(), 0);
    }
    ~QuadSplitOutputTest() override
    {
        // Runs before the members are destroyed, so the card's clock is stopped while the split
        // output still exists.
        split.output(0)->stop();
        split.output(0)->close();
    }

    void send(size_t channel, uint64_t id)
    {
        auto frame = std::make_shared<TessarayFrame>(id);
        // The buffer points straight into the shared pictures, so these must neither change nor be
        // resized while a frame is in use.
        frame->setVideoBuffer(std::make_shared<TessarayVideoFrameBuffer>(&pictures[channel * kQuadFrameBytes], kHeight,
                                                                         uint32_t(kQuadRowBytes), nullptr, false, nullptr));
        frame->setTimecode(1, TessarayTimecode(uint32_t(id), false, 25));
        frame->setTimecodeKey(1);
        ASSERT_EQ(split.output(channel)->sendFrame(frame), 0);
    }
    // One tick; the picture the card got for it.
    std::shared_ptr<TessarayFrame> tick()
    {
        // Counted before the tick, so that index `before` is the frame this tick produced. Null
        // means that no frame came.
        const size_t before = card.frames().size();
        card.tick();
        return card.waitForFrames(before + 1) ? card.frames()[before] : nullptr;
    }
    // The largest difference between a quarter of the output (Cb Y0 Cr Y1) and a halved
    // picture (three 360 x 288 planes).
    static int quarterDifference(const uint8_t* output, size_t quarter, const uint8_t* half)
    {
        constexpr size_t kHalfWidth = kWidth / 2, kPlane = kHalfWidth * (kHeight / 2);
        // Quarters run left to right, then top to bottom: quarter 3 starts at 1 * 1440 * 288 + 1 *
        // 720 = byte 415440.
        const size_t origin = (quarter / 2) * kQuadRowBytes * (kHeight / 2) + (quarter % 2) * (kQuadRowBytes / 2);
        int worst = 0;
        const auto note = [&worst](uint8_t a, uint8_t b) { worst = std::max(worst, std::abs(int(a) - int(b))); };
        for (size_t line = 0; line < kHeight / 2; ++line) {
            const uint8_t* row = output + origin + line * kQuadRowBytes;
            const uint8_t* reference = half + line * kHalfWidth;
            for (size_t x = 0; x < kHalfWidth; ++x)
                note(row[x * 2 + 1], reference[x]);
            // Two output pixels share one chroma pair, taken from the even one: for x = 2, bytes 4
            // and 6 are compared with sample 2 of the two chroma planes.
            for (size_t x = 0; x < kHalfWidth; x += 2) {
                note(row[x * 2], reference[kPlane + x]);
                note(row[x * 2 + 2], reference[2 * kPlane + x]);
            }
        }
        return worst;
    }
    static const uint8_t* reference(size_t channel) { return &references[channel * kHalfBytes]; }
    static int blackDifference(const uint8_t* output, size_t quarter)
    {
        static const std::vector<uint8_t> black = [] {
            std::vector<uint8_t> planes(kHalfBytes, 0x80);
            // The first third is the luma plane, at video black 16; both chroma planes stay at the
            // neutral 128.
            std::fill_n(planes.begin(), kHalfBytes / 3, 0x10);
            return planes;
        }();
        return quarterDifference(output, quarter, black.data());
    }

    static TempFolder* folder;
    static std::vector<uint8_t> pictures;
    static std::vector<uint8_t> references;
    // The split output is given the card and the pool, so it is declared last: built after them
    // and destroyed before them.
    TSYThreadPoolImpl pool{2};
    OutputTestStreamer card;
    QuadSplitOutput split;
};

TempFolder* QuadSplitOutputTest::folder = nullptr;
std::vector<uint8_t> QuadSplitOutputTest::pictures;
std::vector<uint8_t> QuadSplitOutputTest::references;

TEST_F(QuadSplitOutputTest, EachQuarterIsItsChannelHalvedOrBlack)
{
    EXPECT_EQ(split.outputCount(), 4u);
    EXPECT_EQ(split.output(4), nullptr);
    for (size_t channel = 0; channel < 4; ++channel)
        send(channel, channel + 1);
    const auto out = tick();
    ASSERT_TRUE(out);
    for (size_t quarter = 0; quarter < 4; ++quarter)
        EXPECT_LE(quarterDifference(out->videoBuffer()->data(), quarter, reference(quarter)), 1)
            << "quarter " << quarter;
    EXPECT_EQ(out->getTimecode().frames, 1) << "the output carries channel 0's timecode";

    // Only channel 2 sends for this tick, so the others must turn black and not repeat their last
    // picture.
    send(2, 2);
    const auto alone = tick();
    ASSERT_TRUE(alone);
    EXPECT_LE(quarterDifference(alone->videoBuffer()->data(), 2, reference(2)), 1);
    for (size_t quarter : {0, 1, 3})
        EXPECT_EQ(blackDifference(alone->videoBuffer()->data(), quarter), 0) << "quarter " << quarter;
    EXPECT_EQ(alone->getTimecode().toString(), "00:00:00:00") << "no channel 0 frame: the black frame's timecode";

    // Three frames before one tick are more than the channel holds: one is dropped and frame 3 is
    // still waiting afterwards. Whether 1 or 2 was dropped is not checked.
    for (uint64_t id = 1; id <= 3; ++id)
        send(1, id);
    ASSERT_TRUE(tick());
    auto* channel1 = static_cast<VirtualOutputStreamer*>(split.output(1));
    EXPECT_EQ(channel1->droppedFrames(), 1u);
    EXPECT_EQ(channel1->takeFrame()->frameId(), 3u) << "the newest waits for the next tick";
}

} // namespace
