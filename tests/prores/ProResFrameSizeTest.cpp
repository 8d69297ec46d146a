#include "prores/ProResCodec.h"
#include "prores/ProResFourcc.h"

#include <gtest/gtest.h>

namespace {
constexpr uint32_t kHq = proResFourcc("apch");
constexpr uint32_t k4444 = proResFourcc("ap4h");

int32_t maximumOf(uint32_t codec, int32_t width, int32_t height, uint8_t alpha = 0)
{
    int32_t maximum = -1;
    proResFrameSize(codec, alpha, width, height, &maximum, nullptr);
    return maximum;
}
} // namespace

// Each area limit uses its own row; one pixel more uses the next.
TEST(ProResFrameSize, AreaRows)
{
    struct Row {
        int32_t area, bytes, next;
    };
    const Row rows[] = {{349920, 0x48000, 0x54000},   {414720, 0x54000, 0x6C000},  {691200, 0x6C000, 0x7E000},
                        {921600, 0x7E000, 0xD8000},   {1555200, 0xD8000, 0xFC000}, {2073600, 0xFC000, 0x120000},
                        {2359296, 0x120000, (2359297 / 2 * 9 / 8) & ~4095}};
    for (const Row& row : rows) {
        EXPECT_EQ(row.bytes, maximumOf(kHq, row.area, 1)) << row.area;
        EXPECT_EQ(row.next, maximumOf(kHq, row.area + 1, 1)) << row.area;
    }
}

TEST(ProResFrameSize, ProfilesTargetsAndAlpha)
{
    int32_t maximum = 0, target = 0;
    proResFrameSize(kHq, 0, 1920, 1080, &maximum, &target);
    EXPECT_EQ(1032192, maximum);
    EXPECT_EQ(8 * 1032192 / 9, target);
    EXPECT_EQ((2 * 1032192 / 3) & ~4095, maximumOf(proResFourcc("apcn"), 1920, 1080));
    EXPECT_EQ((13 * 1032192 / 63) & ~4095, maximumOf(proResFourcc("apco"), 1920, 1080));
    EXPECT_EQ((13 * 1032192 / 28) & ~4095, maximumOf(proResFourcc("apcs"), 1920, 1080));
    const int32_t size4444 = (3 * 1032192 / 2) & ~4095;
    proResFrameSize(k4444, 1, 1920, 1080, &maximum, &target);
    EXPECT_EQ(size4444 + 3 * 1920 * 1080, maximum);
    EXPECT_EQ(8 * size4444 / 9, target);
    // Alpha counts for 4444 only.
    EXPECT_EQ(1032192, maximumOf(kHq, 1920, 1080, 1));
}

TEST(ProResFrameSize, UnknownCodesSizesAndNullPointers)
{
    int32_t maximum = -1, target = -1;
    proResFrameSize(proResFourcc("avc1"), 0, 1920, 1080, &maximum, &target);
    EXPECT_EQ(0, maximum);
    EXPECT_EQ(0, target);
    EXPECT_EQ(0, maximumOf(kHq, -1920, 1080));
    EXPECT_EQ(0, maximumOf(kHq, 65535, 65535)); // beyond a 32-bit frame size
    target = -1;
    proResFrameSize(kHq, 0, 1920, 1080, nullptr, &target);
    EXPECT_EQ(8 * 1032192 / 9, target);
    proResFrameSize(kHq, 0, 1920, 1080, nullptr, nullptr);
}
