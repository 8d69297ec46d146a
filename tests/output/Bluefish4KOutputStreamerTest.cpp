// The Bluefish444 4K quadrant output on a 4-output Bluefish-shaped board with a manual clock.
// Each channel's DMA starts at its quadrant's first byte of the 4K picture and the card is
// told the quadrant's line bytes and lines and the 4K pitch, so that it reads each of the
// quadrant's lines a 4K line after the last: a quadrant airs its quarter of the 4K frame.

#include "output/Bluefish4K2SIOutputStreamer.h"
#include "output/Bluefish4KOutputStreamer.h"
#include "output/V210RegroupLine.h"

#include "BluefishStreamerTicks.h"

#include "../support/FfmpegPictures.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/MediaCodes.h"
#include "utils/PixelValues.h"
#include "utils/V210Pack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>

namespace bf4k {

using namespace bfoutrig;

constexpr uint32_t kV210Line1080 = 5120; // 1920 pixels
constexpr uint32_t kV210Line2K = 5504;   // 2048 pixels
constexpr uint32_t kV210LineUhd = 10240;
constexpr uint32_t kV210Line4K = 11008;

TessarayOutputStreamerSettings v210(TessarayResolution_t resolution)
{
    TessarayOutputStreamerSettings s;
    s.resolution = resolution;
    s.frameRate = TsyRate::Fps25;
    s.pixelFormat = TsyPixelFormat::YUV10;
    s.usePsF = false;
    return s;
}

std::vector<BluefishOutputChannelInfo> quadrants()
{
    return {{1, 0, 9, 13, 1}, {1, 1, 10, 14, 2}, {1, 6, 11, 24, 3}, {1, 7, 12, 25, 4}};
}

// The samples of the counting pictures: luma of pixel i, chroma of pixel pair i on a line.
uint16_t lumaAt(uint32_t line, uint32_t i) { return uint16_t((7 * line + i + 1) % 1021); }
uint16_t cbAt(uint32_t line, uint32_t i) { return uint16_t((line + 5 * i + 7) % 1019); }
uint16_t crAt(uint32_t line, uint32_t i) { return uint16_t((line + 3 * i + 11) % 1013); }

// `lines` v210 lines of `pitch` bytes holding pixels `firstPixel` (even) to `firstPixel` +
// `width` - 1 of the counting picture.
std::vector<uint8_t> countingV210(int32_t width, uint32_t lines, uint32_t pitch, uint32_t firstPixel = 0)
{
    std::vector<uint8_t> picture(size_t(lines) * pitch);
    std::vector<uint16_t> y(static_cast<size_t>(width));
    std::vector<uint16_t> cb((size_t(width) + 1) / 2);
    std::vector<uint16_t> cr(cb.size());
    for (uint32_t line = 0; line < lines; ++line) {
        for (uint32_t i = 0; i < y.size(); ++i)
            y[i] = lumaAt(line, firstPixel + i);
        for (uint32_t i = 0; i < cb.size(); ++i) {
            cb[i] = cbAt(line, firstPixel / 2 + i);
            cr[i] = crAt(line, firstPixel / 2 + i);
        }
        packV210Line(y.data(), cb.data(), cr.data(), width, picture.data() + size_t(line) * pitch);
    }
    return picture;
}

// Plays `picture` (`lines` of `pitch` bytes) once and returns what the four outputs air.
std::vector<vcard::CardFramePtr> playOnce(TessarayResolution_t resolution, const std::vector<uint8_t>& picture,
                                          uint32_t lines, uint32_t pitch)
{
    bftest::CardRig rig(bftest::cardBoard("1080p25", 0, 4));
    vcard::Board& board = rig.board();
    auto allocator = std::make_shared<TessarayMediaAllocator>(0, 4096, 0);
    Bluefish4KOutputStreamer streamer(0, 0, 3, 7, quadrants(), allocator, nullptr);
    EXPECT_EQ(openTicked(streamer, board, v210(resolution), nullptr), 0);
    // Each channel reads one quadrant line from rows one 4K line apart.
    for (int32_t channel : {0, 1, 6, 7}) {
        EXPECT_EQ(bluefish::propertyValue(board, channel, 63), 2 * bluefish::propertyValue(board, channel, 49).value_or(0));
        EXPECT_EQ(bluefish::propertyValue(board, channel, 50), 1080u);
    }
    EXPECT_EQ(streamer.run(), 0);

    auto video = std::make_shared<TessarayVideoFrameBuffer>(const_cast<uint8_t*>(picture.data()), lines, pitch,
                                                            nullptr, false, nullptr);
    EXPECT_EQ(streamer.sendFrame(std::make_shared<TessarayFrame>(1, video, nullptr)), 0);
    for (int t = 0; t < 3; ++t)
        tick(board);
    std::vector<vcard::CardFramePtr> aired;
    for (int port = 0; port < 4; ++port)
        aired.push_back(board.output(port).lastAired());

    stopTicked(streamer, board);
    EXPECT_EQ(streamer.close(), 0);
    return aired;
}

// The bytes a quadrant airs: the halves of the 4K frame's lines from the quadrant's first byte.
void expectQuadrants(const std::vector<vcard::CardFramePtr>& aired, const std::vector<uint8_t>& frame4K,
                     uint32_t lineBytes4K, uint32_t lines2K)
{
    const size_t top = size_t(lineBytes4K) * lines2K;
    const size_t half = lineBytes4K / 2;
    const size_t starts[] = {0, half, top, top + half};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "quadrant " << k);
        ASSERT_TRUE(aired[k]);
        const std::vector<uint8_t>& video = aired[k]->video;
        ASSERT_EQ(video.size(), half * lines2K);
        for (size_t line = 0; line < lines2K; ++line)
            ASSERT_TRUE(std::equal(video.begin() + std::ptrdiff_t(line * half), video.begin() + std::ptrdiff_t((line + 1) * half),
                                   frame4K.begin() + std::ptrdiff_t(starts[k] + line * lineBytes4K)))
                << "line " << line;
    }
}

} // namespace bf4k

using namespace bf4k;

TEST(Bluefish4KOutput, AUhdPictureGoesToTheCardAsItIs)
{
    const auto picture = countingV210(3840, 2160, kV210LineUhd);
    expectQuadrants(playOnce(TsyResolution::UHD, picture, 2160, kV210LineUhd), picture, kV210LineUhd, 1080);
}

TEST(Bluefish4KOutput, AnHdPictureIsCentredInABlackUhdFrame)
{
    const auto picture = countingV210(1920, 1080, kV210Line1080);
    std::vector<uint8_t> frame4K(size_t(kV210LineUhd) * 2160);
    fillBlack(frame4K.data(), frame4K.size(), TsyPixelFormat::YUV10);
    for (size_t line = 0; line < 1080; ++line)
        std::copy_n(picture.begin() + std::ptrdiff_t(line * kV210Line1080), kV210Line1080,
                    frame4K.begin() + std::ptrdiff_t((540 + line) * kV210LineUhd + kV210Line1080 / 2));
    expectQuadrants(playOnce(TsyResolution::HD1080p, picture, 1080, kV210Line1080), frame4K, kV210LineUhd, 1080);
}

TEST(Bluefish4KOutput, TheRightHalfOfA4096WideV210LineStartsAFreshGroupAtPixel2048)
{
    const auto picture = countingV210(4096, 2160, kV210Line4K);
    const auto aired = playOnce(TsyResolution::DCI4K, picture, 2160, kV210Line4K);
    ASSERT_TRUE(aired[0] && aired[1]);
    // Top-left: the source line as it is; top-right: pixel 2048's Cb, Y and Cr in its first word.
    EXPECT_TRUE(std::equal(picture.begin(), picture.begin() + kV210Line2K, aired[0]->video.begin()));
    uint32_t first = 0;
    std::memcpy(&first, aired[1]->video.data(), sizeof first);
    EXPECT_EQ(first, uint32_t(cbAt(0, 1024)) | uint32_t(lumaAt(0, 2048)) << 10 | uint32_t(crAt(0, 1024)) << 20);
    // The right half of the first line re-grouped, up to its last whole group of source pixels.
    const auto rightHalf = countingV210(2046, 1, 341 * 16, 2048);
    EXPECT_TRUE(std::equal(rightHalf.begin(), rightHalf.end(), aired[1]->video.begin()));
}

TEST(Bluefish4KOutput, EachQuadrantAirsWhatFfmpegCropsOfThe4KFrame)
{
    const struct {
        TessarayResolution_t resolution;
        const char* size;
        uint32_t lines;
        uint32_t pitch;
        int width2K;
        uint32_t pitch2K;
    } rows[] = {
        {TsyResolution::UHD, "3840x2160", 2160, kV210LineUhd, 1920, kV210Line1080},
        {TsyResolution::DCI4K, "4096x2160", 2160, kV210Line4K, 2048, kV210Line2K},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        TempFolder folder;
        const std::string source = folder / "source.v210";
        const std::vector<uint8_t> picture = noisyPicture(source, row.size, kV210);
        ASSERT_EQ(picture.size(), size_t(row.lines) * row.pitch);
        const auto aired = playOnce(row.resolution, picture, row.lines, row.pitch);
        // Top left, top right, bottom left, bottom right: the card's outputs one to four.
        const std::string size = std::to_string(row.width2K) + ":1080:";
        const std::string crops[] = {"crop=" + size + "0:0", "crop=" + size + std::to_string(row.width2K) + ":0",
                                     "crop=" + size + "0:1080", "crop=" + size + std::to_string(row.width2K) + ":1080"};
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(crops[k]);
            ASSERT_TRUE(aired[k]);
            const std::vector<uint8_t> quadrant = filteredPicture(source, row.size, kV210, crops[k]);
            ASSERT_EQ(quadrant.size(), size_t(row.pitch2K) * 1080);
            // What a 2048-wide line holds past its last pixel is no picture: ffmpeg reads the
            // quadrant and writes it again with its own padding.
            const std::string airedFile = folder / "quadrant.v210";
            writeFileBytes(airedFile, aired[k]->video);
            EXPECT_TRUE(filteredPicture(airedFile, std::to_string(row.width2K) + "x1080", kV210, "null") == quadrant);
        }
    }
}

TEST(Bluefish4KOutput, FewerThanFourChannelsRefuseToOpen)
{
    bftest::CardRig rig(bftest::cardBoard("1080p25", 0, 4));
    auto channels = quadrants();
    channels.resize(2);
    Bluefish4KOutputStreamer streamer(0, 0, 3, 7, channels, std::make_shared<TessarayMediaAllocator>(0, 4096, 0),
                                      nullptr);
    EXPECT_EQ(streamer.open(v210(TsyResolution::UHD), nullptr), -1);
    EXPECT_EQ(streamer.close(), -3);
}

TEST(V210RegroupLine, PixelsFromAnEvenPixelOnFillFreshGroups)
{
    const auto line = countingV210(4096, 1, kV210Line4K);
    for (uint32_t firstPixel : {0u, 2u, 4u, 6u, 2048u, 4050u}) {
        SCOPED_TRACE(firstPixel);
        std::vector<uint8_t> regrouped(16 * 7);
        regroupV210Line(line.data(), firstPixel, 7, regrouped.data());
        EXPECT_EQ(regrouped, countingV210(42, 1, 16 * 7, firstPixel));
    }
}

namespace bf4k {

// A card of `cardType` whose firmware plays 4K by two-sample interleave, its output channels on.
vcard::BoardDescription interleaveCard(int32_t cardType, int outputs = 1)
{
    vcard::BoardDescription board = bftest::cardBoard("1080p25", 0, outputs);
    board.identity.cardType = cardType;
    board.identity.cardMode = 5;
    return board;
}

// What ffmpeg makes of the UHD picture at `path` for link `link` (0 to 3) of the two-sample
// interleave: the even lines (ffmpeg's top field, lines counted from 0) for links 0 and 1, the
// odd ones for 2 and 3; of each line the even pairs of pixels for links 0 and 2, the odd ones
// for 1 and 3. That is the division because a 4:2:2 pixel pair (Cb Y Cr Y) is the smallest
// whole sample group: every link gets whole pairs, and taking every other line and every other
// pair leaves each link a whole picture of half the width and height whose neighbouring samples
// are those of the 4K picture. A line cut into two-pixel tiles (`untile`), every other tile
// kept (`select`) and the kept ones set side by side again (`tile`) is a line of every other
// pair.
std::vector<uint8_t> interleaveLink(const std::string& path, int link)
{
    return filteredPicture(path, "3840x2160", kV210,
                           std::string("field=type=") + (link < 2 ? "top" : "bottom") +
                               ",untile=1920x1,select='eq(mod(n\\,2)\\," + std::to_string(link % 2) + ")',tile=960x1");
}

} // namespace bf4k

TEST(Bluefish4K2SIOutput, TheWholeFrameGoesOutInOneTransferWithTheNominalAudio)
{
    bftest::CardRig rig(interleaveCard(35, 4));
    vcard::Board& board = rig.board();
    auto card = bftest::attached();
    ASSERT_EQ(bftest::set(*card, 113, 0xF), BLUE_OK);
    Bluefish4K2SIOutputStreamer streamer(0, 0, 1, 3, 8, std::make_shared<TessarayMediaAllocator>(0, 4096, 0), nullptr);
    // The open waits for no interrupt.
    TessarayOutputStreamerSettings settings = v210(TsyResolution::UHD);
    settings.audioChannels = 2;
    ASSERT_EQ(streamer.open(settings, nullptr), 0);
    ASSERT_EQ(streamer.run(), 0);

    TempFolder folder;
    const std::string source = folder / "uhd.v210";
    const std::vector<uint8_t> picture = noisyPicture(source, "3840x2160", kV210);
    ASSERT_EQ(picture.size(), size_t(kV210LineUhd) * 2160);
    auto video = std::make_shared<TessarayVideoFrameBuffer>(const_cast<uint8_t*>(picture.data()), 2160, kV210LineUhd,
                                                            nullptr, false, nullptr);
    // Fewer samples than a 25 fps frame holds: the HANC data is still made for 1920.
    std::vector<uint8_t> samples(2 * 100 * 3, 0x40);
    auto audio = std::make_shared<TessarayAudioFrameBuffer>(samples.data(), 2, 100, 3, nullptr, 0, false, nullptr);
    ASSERT_EQ(streamer.sendFrame(std::make_shared<TessarayFrame>(1, video, audio)), 0);
    for (int t = 0; t < 3; ++t)
        tick(board);
    // The card's firmware divides the one transfer among its four links.
    for (int link = 0; link < 4; ++link) {
        SCOPED_TRACE(testing::Message() << "link " << link);
        const auto aired = board.output(link).lastAired();
        ASSERT_TRUE(aired);
        const std::vector<uint8_t> divided = interleaveLink(source, link);
        ASSERT_EQ(divided.size(), size_t(kV210Line1080) * 1080);
        EXPECT_TRUE(aired->video == divided);
        EXPECT_EQ(aired->audioSampleFrames(), 1920u);
    }
    stopTicked(streamer, board);
    EXPECT_EQ(streamer.close(), 0);
}

TEST(Bluefish4K2SIOutput, ACardThatCannotInterleaveRefusesToOpen)
{
    struct Row {
        int32_t cardType;
        uint32_t outputChannels;
    };
    for (const Row& row : {Row{33, 0xF}, Row{35, 0}}) {
        SCOPED_TRACE(row.cardType);
        bftest::CardRig rig(interleaveCard(row.cardType));
        auto card = bftest::attached();
        ASSERT_EQ(bftest::set(*card, 113, row.outputChannels), BLUE_OK);
        Bluefish4K2SIOutputStreamer streamer(0, 0, 1, 3, 8, std::make_shared<TessarayMediaAllocator>(0, 4096, 0),
                                             nullptr);
        EXPECT_EQ(streamer.open(v210(TsyResolution::UHD), nullptr), -1);
        EXPECT_EQ(streamer.close(), -3);
    }
}

TEST(Bluefish4K2SIOutput, TheNominalSamplesFollowTheFrameRateOfTheMode)
{
    const std::pair<uint32_t, uint32_t> cases[] = {{4, 2002}, {22, 2000}, {9, 1602}, {38, 1600}, {26, 960},
                                                   {2, 801},  {41, 800},  {11, 1920}, {8, 1920}};
    for (const auto& [mode, samples] : cases)
        EXPECT_EQ(bluefishNominalSamples(mode), samples) << mode;
}
