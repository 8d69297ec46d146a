#include "utils/InputParamsDB.h"

#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

TEST(InputParamsDB, CatalogueHoldsEachFormatOnceWithItsGeometry)
{
    const auto catalogue = inputParamsCatalogue();
    EXPECT_EQ(catalogue.size(), 44u);
    std::set<std::pair<int32_t, int32_t>> keys;
    for (const InputParams& params : catalogue) {
        SCOPED_TRACE(testing::Message() << params.resolution << "/" << params.frameRate);
        EXPECT_TRUE(keys.insert({params.resolution, params.frameRate}).second);
        int32_t width = 0;
        int32_t height = 0;
        bool interlaced = false;
        getFrameGeometry(width, height, interlaced, params.resolution);
        EXPECT_EQ(params.width, width);
        EXPECT_EQ(params.height, height);
        EXPECT_EQ(params.interlaced, interlaced);
        EXPECT_EQ(params.fractional, params.rateDenominator == 1001);
        const bool ntscProgressive2398 = params.resolution == 2 && params.frameRate == 0;
        EXPECT_EQ(params.timecodeBase, ntscProgressive2398 ? 30 : getTimecodeBase(params.frameRate, interlaced));
    }
}

TEST(InputParamsDB, SupportedPairs)
{
    const struct {
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        bool present;
    } rows[] = {
        {7, 4, false}, {16, 7, false}, {6, 4, true}, {4, 2, false}, {4, 5, true}, {1, 5, true},
        {1, 2, false}, {8, 2, true},   {2, 0, true}, {2, 6, false}, {0, 6, true}, {12, 2, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(hasInputParams(row.resolution, row.rate), row.present) << row.resolution << "/" << row.rate;
}

// The ProRes SD encoder takes the first of PAL, PALp, NTSC, NTSCp that the channel's rate has.
TEST(InputParamsDB, StandardDefinitionFormatOfEachRate)
{
    const TessarayResolution_t expected[] = {2, -1, 8, 2, -1, 1, 0, -1};
    for (TessarayFramerate_t rate = 0; rate <= 7; ++rate) {
        TessarayResolution_t chosen = -1;
        for (TessarayResolution_t sd : {1, 8, 0, 2}) {
            if (hasInputParams(sd, rate)) {
                chosen = sd;
                break;
            }
        }
        EXPECT_EQ(chosen, expected[rate]) << rate;
    }
}
