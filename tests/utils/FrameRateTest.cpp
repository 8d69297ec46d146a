#include "utils/FrameRate.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct RateCase {
    TessarayFramerate_t rate;
    bool interlaced;
    double fps;
    int32_t timecodeBase;
    double durationMs;
    double timebase;
    double timecodeFps;
};

const RateCase kRates[] = {
    {0, false, 23.98, 24, 1001.0 / 24, 1001.0 / 24000, 23.976},
    {1, false, 24, 24, 1000.0 / 24, 1.0 / 24, 24},
    {2, false, 25, 25, 40, 1.0 / 25, 25},
    {3, false, 29.97, 30, 1001.0 / 30, 1001.0 / 30000, 29.97},
    {4, false, 30, 30, 1000.0 / 30, 1.0 / 30, 30},
    {5, false, 50, 50, 20, 1.0 / 50, 50},
    {6, false, 59.94, 60, 1001.0 / 60, 1001.0 / 60000, 59.94},
    {7, false, 60, 60, 1000.0 / 60, 1.0 / 60, 60},
    {3, true, 29.97, 30, 1001.0 / 30, 1001.0 / 30000, 29.97},
    {5, true, 25, 25, 40, 1.0 / 25, 25},
    {6, true, 29.97, 30, 1001.0 / 30, 1001.0 / 30000, 29.97},
    {7, true, 30, 30, 1000.0 / 30, 1.0 / 30, 30},
};

} // namespace

TEST(FrameRate, NumbersOfEveryRateCode)
{
    for (const RateCase& row : kRates) {
        SCOPED_TRACE(testing::Message() << "rate " << row.rate << (row.interlaced ? " interlaced" : ""));
        EXPECT_DOUBLE_EQ(frameRateToFps(row.rate, row.interlaced), row.fps);
        EXPECT_EQ(getTimecodeBase(row.rate, row.interlaced), row.timecodeBase);
        EXPECT_DOUBLE_EQ(frameDurationMs(row.rate, row.interlaced), row.durationMs);
        EXPECT_DOUBLE_EQ(TessarayFramerateToTimebase(row.rate, row.interlaced), row.timebase);
        EXPECT_EQ(TessarayFramerateToTcBase(row.rate, row.interlaced), row.timecodeBase);
        EXPECT_DOUBLE_EQ(TessarayFramerateToFps(row.rate, row.interlaced), row.timecodeFps);
    }
}

TEST(FrameRate, UnknownCodesGiveTheFallbacks)
{
    for (TessarayFramerate_t rate : {8, -1, 100}) {
        for (bool interlaced : {false, true}) {
            EXPECT_DOUBLE_EQ(frameRateToFps(rate, interlaced), 1.0);
            EXPECT_EQ(getTimecodeBase(rate, interlaced), 30);
            EXPECT_DOUBLE_EQ(frameDurationMs(rate, interlaced), 0.0);
            EXPECT_DOUBLE_EQ(TessarayFramerateToTimebase(rate, interlaced), 0.0);
            EXPECT_EQ(TessarayFramerateToTcBase(rate, interlaced), 30);
            EXPECT_DOUBLE_EQ(TessarayFramerateToFps(rate, interlaced), 0.0);
        }
    }
}

TEST(FrameRate, RateCodeOfFramesPerSecond)
{
    const struct {
        float fps;
        bool interlaced;
        TessarayFramerate_t code;
    } rows[] = {
        {29.97f, false, 3}, {29.97f, true, 6}, {59.0f, false, 6}, {23.0f, false, 0}, {24.5f, true, 1},
        {25.0f, true, 5},   {25.0f, false, 2}, {30.0f, true, 7},  {49.9f, false, 4}, {58.9f, true, 5},
        {100.0f, false, 7}, {-3.0f, false, 0}, {std::numeric_limits<float>::quiet_NaN(), true, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(fpsToFrameRateCode(row.fps, row.interlaced), row.code) << row.fps << " " << row.interlaced;
}

TEST(FrameRate, EveryCodeRoundTripsThroughItsFps)
{
    for (const RateCase& row : kRates) {
        if (row.interlaced && row.rate < 5)
            continue; // interlaced material carries the field-rate codes
        const auto fps = static_cast<float>(frameRateToFps(row.rate, row.interlaced));
        EXPECT_EQ(fpsToFrameRateCode(fps, row.interlaced), row.rate) << row.rate << " " << row.interlaced;
    }
}
