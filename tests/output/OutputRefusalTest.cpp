// What a DeckLink-shaped output refuses before it is opened: pictures the card cannot play, even
// converted, are refused with a reason by both output managers alike, and the streamer's own
// open refuses a format the card does not take. RGB pictures go to it as the 10-bit 4:2:2 the
// managers convert them to, and 4K material as the 1080p they scale it to, when they can.
#include "output/OutputMgrCommon.h"
#include "output/OutputMgrFactory.h"

#include "RigOutputStreamer.h"

#include "base/TSYThreadPoolImpl.h"
#include "utils/FrameGeometry.h"
#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RefusalCase {
    const char* name;
    int32_t resolution;
    int32_t pixelFormat;
    const char* reason; // empty: accepted
    int32_t cardFormat; // what the card is opened with for an HD record
};

class OutputRefusal : public ::testing::TestWithParam<RefusalCase> {};

TessarayOutputStreamerSettings recordOf(const RefusalCase& row)
{
    TessarayOutputStreamerSettings settings;
    settings.resolution = row.resolution;
    getFrameGeometry(settings.width, settings.height, settings.interlaced, row.resolution);
    settings.frameRate = 2; // 25
    settings.pixelFormat = row.pixelFormat;
    settings.rowBytes = getPitch(row.pixelFormat, settings.width);
    settings.audioChannels = 2;
    return settings;
}

class NoClock final : public TessarayOutputStreamerCallback {
public:
    void frameSync() override {}
};

TEST_P(OutputRefusal, BothManagersAndTheOpenGiveTheCardsAnswer)
{
    const RefusalCase& row = GetParam();
    const TessarayOutputStreamerSettings record = recordOf(row);
    dltest::ActiveRig rig(dltest::manualBoard(0, 1));
    const std::shared_ptr<TessarayOutputStreamer> card = makeRigStreamer(4096);
    ASSERT_TRUE(card);
    TSYThreadPoolImpl pool{1};
    for (const char* syscfg : {"normal", "4k"}) {
        const std::unique_ptr<TessarayOutputMgr> manager =
                makeOutputMgr(syscfg, 0, card.get(), nullptr, nullptr, pool, nullptr);
        const std::string why = manager->refusal(record);
        if (*row.reason == '\0') {
            EXPECT_EQ(why, "") << syscfg;
        } else {
            EXPECT_NE(why.find("primary output: "), std::string::npos) << syscfg << ": " << why;
            EXPECT_NE(why.find(row.reason), std::string::npos) << syscfg << ": " << why;
        }
    }
    if (is4KResolution(row.resolution))
        return;
    EXPECT_EQ(cardRecord(*card, record).pixelFormat, row.cardFormat);
    // A card is never opened in a format it was not told, nor with a mode it has not.
    if (*row.reason != '\0' || row.cardFormat != row.pixelFormat) {
        NoClock clock;
        EXPECT_EQ(card->open(record, &clock), -6);
        EXPECT_FALSE(card->isOpen());
    }
}

INSTANTIATE_TEST_SUITE_P(
    DeckLink, OutputRefusal,
    ::testing::Values(RefusalCase{"V210At1080", 5, TsyPixelFormat::YUV10, "", TsyPixelFormat::YUV10},
                      RefusalCase{"Uyvy8At1080", 5, TsyPixelFormat::YUV8, "", TsyPixelFormat::YUV8},
                      // The decoder's 16-bit RGB of 4:4:4 material, and 10-bit RGB: the card
                      // takes neither, and is given them as 10-bit 4:2:2.
                      RefusalCase{"Rgb12At1080", 5, TsyPixelFormat::RGB12, "", TsyPixelFormat::YUV10},
                      RefusalCase{"Rgb10At1080", 5, TsyPixelFormat::RGB10, "", TsyPixelFormat::YUV10},
                      // A raster the card has no mode for is refused, converted or not.
                      RefusalCase{"Rgb12At720p", 3, TsyPixelFormat::RGB12, "the card has no display mode for 720p 25",
                                  TsyPixelFormat::RGB12},
                      RefusalCase{"V210AtUhdIsDownscaled", 16, TsyPixelFormat::YUV10, "", 0},
                      RefusalCase{"Rgb10AtUhdIsDownscaled", 16, TsyPixelFormat::RGB10, "", 0},
                      // The scaling has no 16-bit RGB form.
                      RefusalCase{"Rgb12AtUhd", 16, TsyPixelFormat::RGB12,
                                  "no conversion of UHD 4:4:4 RGB12 pictures to the card's 1080p", 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
