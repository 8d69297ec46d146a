#include "sdk/bluefish/BlueVelvet.h"

#include <gtest/gtest.h>

TEST(Geometry, ModesAndMemoryFormatsGiveTheCardFootprint)
{
    struct Case {
        uint32_t mode;
        uint32_t memoryFormat;
        uint32_t update;
        uint32_t pixels;
        uint32_t lines;
        uint32_t lineBytes;
        uint32_t golden;
    };
    const Case cases[] = {
        {11, bmfYuv422_8, bufFrame, 1920, 1080, 3840, 4149248},  // 1080p25 8-bit: 4147200 rounded to 4096
        {11, bmfV210, bufFrame, 1920, 1080, 5120, 5529600},      // v210 lines of 40 groups
        {8, bmfV210, bufField, 1920, 540, 5120, 2764800},        // 1080i50 by field
        {8, bmfV210, bufFrame, 1920, 1080, 5120, 5529600},
        {26, bmfRgb10, bufField, 1920, 1080, 7680, 8294400},     // a progressive mode has no fields
        {36, bmfV210, bufFrame, 2048, 1080, 5504, 5947392},      // 2K: 43 groups, 5944320 rounded
        {22, bmfRgb12, bufFrame, 2048, 1080, 9216, 9953280},
        {0, bmfYuv422_8, bufFrame, 720, 576, 1440, 831488},      // PAL
        {1, bmfV210, bufField, 720, 243, 1920, 466944},          // NTSC fields of 243 lines
        {3, bmfArriRaw, bufFrame, 1280, 720, 3840, 2764800},
        {32, bmfV210, bufFrame, 0, 0, 0, 0},                     // DVB ASI has no picture
        {44, bmfV210, bufFrame, 0, 0, 0, 0},                     // the invalid mode
        {11, kBlueInvalidMemoryFormat, bufFrame, 1920, 1080, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " format " << c.memoryFormat << " update " << c.update);
        EXPECT_EQ(BlueVelvetLinePixels(c.mode), c.pixels);
        EXPECT_EQ(BlueVelvetFrameLines(c.mode, c.update), c.lines);
        EXPECT_EQ(BlueVelvetLineBytes(c.mode, c.memoryFormat), c.lineBytes);
        EXPECT_EQ(BlueVelvetFrameBytes(c.mode, c.memoryFormat, c.update), c.lineBytes * c.lines);
        EXPECT_EQ(BlueVelvetGolden(c.mode, c.memoryFormat, c.update), c.golden);
        EXPECT_EQ(BlueVelvetGolden(c.mode, c.memoryFormat, c.update) % 4096, 0u);

        // The handle form answers the same, and fails where there is nothing to answer.
        const BfcHandle handle = bfcFactory();
        uint32_t value = 1;
        EXPECT_EQ(bfcGetBytesPerLine(handle, c.mode, c.memoryFormat, &value), c.lineBytes ? BLUE_OK : BLUE_FAIL);
        EXPECT_EQ(value, c.lineBytes);
        EXPECT_EQ(bfcGetGoldenValue(handle, c.mode, c.memoryFormat, c.update, &value), c.golden ? BLUE_OK : BLUE_FAIL);
        EXPECT_EQ(value, c.golden);
        bfcDestroy(handle);
    }
}

TEST(Geometry, EveryNamedModeHasTheRateAndScanOfItsName)
{
    struct Format {
        int width = 0;
        int height = 0;
        int64_t num = 0;
        int64_t den = 0;
        bool interlaced = false;
        bool psf = false;
        bool operator==(const Format&) const = default;
    };
    const std::pair<uint32_t, Format> cases[] = {
        {0, {720, 576, 25, 1, true, false}},       {1, {720, 486, 30000, 1001, true, false}},
        {4, {1920, 1080, 24000, 1001, false, true}}, {9, {1920, 1080, 30000, 1001, true, false}},
        {23, {1920, 1080, 25, 1, false, true}},    {27, {1920, 1080, 60000, 1001, false, false}},
        {33, {2048, 1080, 25, 1, false, true}},    {41, {2048, 1080, 60, 1, false, false}},
        {16, {1280, 720, 50, 1, false, false}},    {14, {2048, 1556, 15, 1, false, true}},
    };
    auto formatOf = [](uint32_t mode, Format& f) {
        return BlueVelvetModeFormat(mode, f.width, f.height, f.num, f.den, f.interlaced, f.psf);
    };
    for (const auto& [mode, expected] : cases) {
        Format f;
        ASSERT_TRUE(formatOf(mode, f)) << mode;
        EXPECT_EQ(f, expected) << mode;
    }
    Format f;
    EXPECT_FALSE(formatOf(44, f));
    EXPECT_FALSE(formatOf(32, f));
}

TEST(Geometry, VancAreaHoldsTenBitLinesAndFitsTheReadersBuffer)
{
    EXPECT_EQ(BlueVelvetVANCGoldenValue(33, 11, bmfYuv422_8, false), 5120u * 30);
    EXPECT_EQ(BlueVelvetVANCGoldenValue(33, 8, bmfV210, true), 5120u * 15);
    for (uint32_t mode = 0; mode < kBlueModeCount; ++mode)
        EXPECT_LE(BlueVelvetVANCGoldenValue(33, mode, bmfV210, false), kBlueVancBufferBytes) << mode;
}
