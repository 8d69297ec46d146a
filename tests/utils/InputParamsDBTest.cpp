#include "utils/InputParamsDB.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace TsyResolution;

struct FormatGroup {
    TessarayResolution_t resolution;
    int32_t width;
    int32_t height;
    bool interlaced;
    std::vector<TessarayFramerate_t> rates;
};

// Every supported format, grouped by resolution in catalogue order.
const std::vector<FormatGroup> kGroups = {
    {DCI4K, 4096, 2160, false, {0, 1, 2, 3, 5, 6}},
    {UHD, 3840, 2160, false, {0, 1, 2, 3, 5, 6}},
    {DCI2K, 2048, 1080, false, {0, 1, 2, 3, 4, 5, 6, 7}},
    {HD1080p, 1920, 1080, false, {0, 1, 2, 3, 4, 5, 6, 7}},
    {HD1080i, 1920, 1080, true, {5, 6, 7}},
    {HD720p, 1280, 720, false, {0, 1, 2, 3, 4, 5, 6, 7}},
    {PALp, 720, 576, false, {2}},
    {PAL, 720, 576, true, {5}},
    {NTSCp, 720, 486, false, {0, 3}},
    {NTSC, 720, 486, true, {6}},
};

struct Timing {
    int32_t timecodeBase;
    int32_t numerator;
    int32_t denominator;
};

// By rate code; interlaced codes name the field rate, the timing is that of the frames.
constexpr Timing kProgressiveTiming[] = {
    {24, 24000, 1001}, {24, 24000, 1000}, {25, 25000, 1000}, {30, 30000, 1001},
    {30, 30000, 1000}, {50, 50000, 1000}, {60, 60000, 1001}, {60, 60000, 1000},
};
constexpr Timing kInterlacedFieldRateTiming[] = {
    {25, 25000, 1000}, // 50
    {30, 30000, 1001}, // 59.94
    {30, 30000, 1000}, // 60
};

Timing expectedTiming(const FormatGroup& group, TessarayFramerate_t rate)
{
    if (group.resolution == NTSCp && rate == TsyRate::Fps23_98)
        return {30, 24000, 1001}; // counts timecode at 30
    return group.interlaced ? kInterlacedFieldRateTiming[rate - TsyRate::Fps50] : kProgressiveTiming[rate];
}

} // namespace

TEST(InputParamsDB, AnswersEveryFormatWithItsSizeScanAndTiming)
{
    std::vector<std::pair<TessarayResolution_t, TessarayFramerate_t>> expectedOrder;
    for (const FormatGroup& group : kGroups) {
        EXPECT_EQ(frameRatesOf(group.resolution), group.rates) << group.resolution;
        for (TessarayFramerate_t rate : group.rates) {
            SCOPED_TRACE(testing::Message() << group.resolution << "/" << rate);
            expectedOrder.emplace_back(group.resolution, rate);
            const auto params = findInputParams(group.resolution, rate);
            ASSERT_TRUE(params.has_value());
            EXPECT_TRUE(hasInputParams(group.resolution, rate));
            EXPECT_EQ(params->resolution, group.resolution);
            EXPECT_EQ(params->frameRate, rate);
            EXPECT_EQ(params->width, group.width);
            EXPECT_EQ(params->height, group.height);
            EXPECT_EQ(params->interlaced, group.interlaced);
            const Timing timing = expectedTiming(group, rate);
            EXPECT_EQ(params->timecodeBase, timing.timecodeBase);
            EXPECT_EQ(params->rateNumerator, timing.numerator);
            EXPECT_EQ(params->rateDenominator, timing.denominator);
            EXPECT_EQ(params->fractional, timing.denominator == 1001);
        }
    }
    ASSERT_EQ(expectedOrder.size(), 44u);
    EXPECT_EQ(inputParamsDB().size(), 44u);
    std::vector<std::pair<TessarayResolution_t, TessarayFramerate_t>> order;
    for (const InputParams& params : inputParamsDB().records())
        order.emplace_back(params.resolution, params.frameRate);
    EXPECT_EQ(order, expectedOrder);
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
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.resolution << "/" << row.rate);
        EXPECT_EQ(hasInputParams(row.resolution, row.rate), row.present);
        EXPECT_EQ(findInputParams(row.resolution, row.rate).has_value(), row.present);
    }
    // Readers of an absent pair fall back to zero timing.
    const InputParams absent = findInputParams(DCI4K, TsyRate::Fps30).value_or(InputParams{});
    EXPECT_EQ(absent.timecodeBase, 0);
    EXPECT_FALSE(absent.fractional);
    EXPECT_EQ(absent.rateNumerator, 0);
    EXPECT_EQ(absent.rateDenominator, 0);
    EXPECT_TRUE(frameRatesOf(12).empty());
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

TEST(InputParamsDB, FirstRecordOfAPairStaysAndEqualResolutionsKeepTheirOrder)
{
    InputParamsDB db;
    EXPECT_TRUE(db.add({HD1080p, TsyRate::Fps60, 1920, 1080, false, 60, 60000, 1000, false}));
    EXPECT_TRUE(db.add({HD720p, TsyRate::Fps25, 1280, 720, false, 25, 25000, 1000, false}));
    EXPECT_TRUE(db.add({HD1080p, TsyRate::Fps25, 1920, 1080, false, 25, 25000, 1000, false}));
    EXPECT_FALSE(db.add({HD1080p, TsyRate::Fps60, 1, 1, true, 1, 1, 1, false}));

    EXPECT_EQ(db.size(), 3u);
    EXPECT_EQ(db.find(HD1080p, TsyRate::Fps60)->width, 1920);
    EXPECT_EQ(db.frameRatesOf(HD1080p), (std::vector<TessarayFramerate_t>{TsyRate::Fps60, TsyRate::Fps25}));
    const auto records = db.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].resolution, HD720p);
}

TEST(InputParamsDB, RebuildingEmptiesFirst)
{
    InputParamsDB db;
    EXPECT_TRUE(db.add({12, TsyRate::Fps25, 720, 576, false, 25, 25000, 1000, false}));
    db.build();
    EXPECT_EQ(db.size(), 44u);
    EXPECT_FALSE(db.has(12, TsyRate::Fps25));
    db.build();
    EXPECT_EQ(db.size(), 44u);
    EXPECT_EQ(db.frameRatesOf(PAL), std::vector<TessarayFramerate_t>{TsyRate::Fps50});
}
