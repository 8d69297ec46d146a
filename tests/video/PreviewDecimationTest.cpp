// Decimated preview copies.

#include "VideoTestUtil.h"
#include "video/PreviewDecimation.h"

#include <gtest/gtest.h>

using namespace vt;

TEST(PreviewDecimation, TexelContents)
{
    const std::vector<uint8_t> yuv8 = {10, 20, 30, 40, 50, 60, 70, 80}; // U Y0 V Y1 | U Y2 V Y3
    std::vector<uint8_t> t(16, 0);
    decimateYuv8(t.data(), yuv8.data(), 4, 1, 1, 8);
    EXPECT_EQ(t, (std::vector<uint8_t>{10, 20, 30, 40, 10, 40, 30, 20, 50, 60, 70, 80, 50, 80, 70, 60}));
    std::fill(t.begin(), t.end(), 0);
    decimateYuv8(t.data(), yuv8.data(), 4, 2, 2, 8); // factor 2: pixels 0 and 2 of line 0, each pair as it is
    EXPECT_EQ(t, (std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 70, 80, 0, 0, 0, 0, 0, 0, 0, 0}));

    // YUV10: the same texels from the 8 high bits.
    std::vector<uint8_t> v210(16);
    for (int s = 0; s < 8; ++s)
        v210Put(v210.data(), s, uint32_t(yuv8[size_t(s)]) << 2 | 3);
    std::vector<uint8_t> t10(16, 0);
    decimateYuv10(t10.data(), v210.data(), 4, 1, 1, 16);
    decimateYuv8(t.data(), yuv8.data(), 4, 1, 1, 8);
    EXPECT_EQ(t10, t);

    const std::vector<uint8_t> rgb10 = {1, 2, 3, 4, 5, 6, 7, 8};
    decimateRgb10(t.data(), rgb10.data(), 2, 1, 1, 8);
    EXPECT_EQ(std::vector<uint8_t>(t.begin(), t.begin() + 8), (std::vector<uint8_t>{4, 3, 2, 1, 8, 7, 6, 5}));
    const std::vector<uint8_t> rgb12 = {0, 0xA0, 0, 0xB0, 0, 0xC0, 0, 0xD0}; // A R G B, little-endian
    decimateRgb12(t.data(), rgb12.data(), 1, 1, 1, 8);
    EXPECT_EQ(std::vector<uint8_t>(t.begin(), t.begin() + 4), (std::vector<uint8_t>{0xD0, 0xC0, 0xB0, 0xA0}));
}

TEST(PreviewDecimation, FactorsAndSizes)
{
    const int w = 1920, h = 1080;
    const auto rgb12 = randomBytes(size_t(w) * 8 * h, 1);
    std::vector<uint8_t> out(size_t(w) * h * 4 + 4, 0xA5);
    decimateRgb12(out.data(), rgb12.data(), w, h, 4, w * 8);
    EXPECT_EQ(out[480 * 270 * 4 - 1], rgb12[size_t(1076) * w * 8 + size_t(1916) * 8 + 1]); // last texel: line 1076, pixel 1916
    EXPECT_EQ(out[480 * 270 * 4], 0xA5);
    std::fill(out.begin(), out.end(), 0xA5);
    decimateRgb12(out.data(), rgb12.data(), w, h, 8, w * 8);
    decimateYuv8(out.data(), rgb12.data(), w, h, 3, w * 2);
    decimateRgb10(out.data(), rgb12.data(), w, h, 16, w * 4);
    EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0xA5));
}

// The preview asks for a format's converter before it stages a frame, so that a frame nothing
// would be written for leaves the previous picture in place.
TEST(PreviewDecimation, ConverterOfEachFormatAndFactor)
{
    using namespace TsyPixelFormat;
    struct Case {
        TessarayPixelFormat_t format;
        int factor;
        PreviewDecimator converter;
    };
    const Case cases[] = {
        {YUV8, 1, decimateYuv8},    {YUV8, 8, decimateYuv8},     {YUV10, 4, decimateYuv10},
        {YUV10Unpacked, 2, decimateYuv10}, {RGB10, 8, decimateRgb10}, {RGB12, 4, decimateRgb12},
        {RGB12, 8, nullptr},        {YUV8, 3, nullptr},          {RGB10, 16, nullptr},
        {YUV8, 0, nullptr},         {ARRIRAW, 1, nullptr},       {0, 1, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(previewDecimator(c.format, c.factor), c.converter) << "format " << c.format << " factor " << c.factor;
}

// A line must hold what its converter reads: the last pixel's whole pair, whole v210 blocks.
TEST(PreviewDecimation, LineBytesCoverWhatTheConverterReads)
{
    using namespace TsyPixelFormat;
    EXPECT_EQ(previewLineBytes(YUV8, 1920), 3840);
    EXPECT_EQ(previewLineBytes(YUV8, 7), 16);
    EXPECT_EQ(previewLineBytes(YUV10, 1280), 3456);
    EXPECT_EQ(previewLineBytes(YUV10Unpacked, 1920), 5120);
    EXPECT_EQ(previewLineBytes(RGB10, 10), 40);
    EXPECT_EQ(previewLineBytes(RGB12, 10), 80);
    EXPECT_EQ(previewLineBytes(ARRIRAW, 1920), 0);

    // Pixel 6 of a 7-pixel YUV8 line is read with its pair's other luma at byte 15.
    std::vector<uint8_t> line(size_t(previewLineBytes(YUV8, 7)), 0);
    line[15] = 99;
    std::vector<uint8_t> texels(7 * 4);
    decimateYuv8(texels.data(), line.data(), 7, 1, 1, int(line.size()));
    EXPECT_EQ(texels[6 * 4 + 3], 99);
}
