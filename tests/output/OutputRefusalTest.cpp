// What a DeckLink-shaped output refuses before it is opened: pictures in a format the card has no
// code for or does not play are refused with a reason, by both output managers alike and by
// the streamer's own open, while 4K material goes to it as the 1080p the managers make of it.
#include "output/OutputMgrCommon.h"
#include "output/OutputMgrFactory.h"

#include "RigOutputStreamer.h"

#include "base/TSYThreadPoolImpl.h"
#include "utils/FrameGeometry.h"
#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the simulated card says it takes at 1080p 25.
constexpr const char* kTakes = "the card takes 1080p 25 pictures as 4:2:2 YUV8, 4:2:2 YUV10, not as";

struct RefusalCase {
    const char* name;
    int32_t resolution;
    int32_t pixelFormat;
    const char* reason; // empty: accepted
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
    // A card is never opened in a format it was not told, nor with a mode it has not.
    if (*row.reason != '\0' && !is4KResolution(row.resolution)) {
        NoClock clock;
        EXPECT_EQ(card->open(record, &clock), -6);
        EXPECT_FALSE(card->isOpen());
    }
}

INSTANTIATE_TEST_SUITE_P(
    DeckLink, OutputRefusal,
    ::testing::Values(RefusalCase{"V210At1080", 5, TsyPixelFormat::YUV10, ""},
                      RefusalCase{"Uyvy8At1080", 5, TsyPixelFormat::YUV8, ""},
                      // The decoder's 16-bit RGB of 4:4:4 material: the card has no code for it.
                      RefusalCase{"Rgb12At1080", 5, TsyPixelFormat::RGB12, kTakes},
                      // 10-bit RGB has a code, but this card plays 4:2:2 only.
                      RefusalCase{"Rgb10At1080", 5, TsyPixelFormat::RGB10, kTakes},
                      RefusalCase{"V210AtUhdIsDownscaled", 16, TsyPixelFormat::YUV10, ""},
                      RefusalCase{"Rgb12AtUhd", 16, TsyPixelFormat::RGB12, kTakes}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
