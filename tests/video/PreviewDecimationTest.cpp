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
