// The two-plus-eight split of v210 pictures.

#include "VideoTestUtil.h"
#include "utils/CodecTables.h"
#include "video/SplitV210To8Plus2.h"

#include <gtest/gtest.h>

using namespace vt;

namespace {

std::vector<uint8_t> split(const std::vector<uint8_t>& v210, int width, int height, int pitch)
{
    std::vector<uint8_t> out(size_t(width) * height * 5 / 2 + 8, 0xA5);
    splitV210To8Plus2Fast(v210.data(), out.data(), width, height, pitch);
    return out;
}

} // namespace

TEST(SplitV210To8Plus2, FullScaleAndSingleSampleVectors)
{
    std::vector<uint8_t> v210(128);
    for (int s = 0; s < 24; ++s)
        v210Put(v210.data(), s, 0x3FF);
    auto out = split(v210, 12, 1, 128);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 30), std::vector<uint8_t>(30, 0xFF));
    EXPECT_EQ(out[30], 0xA5);

    std::fill(v210.begin(), v210.end(), 0);
    v210Put(v210.data(), 0, 0x201);
    out = split(v210, 12, 1, 128);
    EXPECT_EQ(out[0] >> 6, 1);  // low bits of the first sample in bits 6-7
    EXPECT_EQ(out[6], 0x80);    // its high eight bits
}

TEST(SplitV210To8Plus2, EveryWidthFollowsTheLayout)
{
    // 1280 and 1920 are the common widths; 2048 and 4096 leave part of a 12-pixel group.
    for (int width : {12, 1280, 1920, 2048, 4096}) {
        const int height = 2, pitch = v210Pitch(width) + 128; // the planes never follow the pitch
        const auto v210 = [&] {
            std::vector<uint8_t> pic(size_t(pitch) * height);
            for (int y = 0; y < height; ++y)
                for (int s = 0; s < 2 * width; ++s)
                    v210Put(&pic[size_t(y) * pitch], s, uint32_t(s * 7 + y * 13) & 0x3FF);
            return pic;
        }();
        const auto out = split(v210, width, height, pitch);
        const uint8_t* remainder = out.data();
        const uint8_t* high = out.data() + size_t(width) * height / 2;
        for (int y = 0; y < height; ++y)
            for (int s = 0; s < 2 * width; ++s) {
                const uint32_t v = v210Get(&v210[size_t(y) * pitch], s);
                ASSERT_EQ(high[size_t(y) * 2 * width + s], v >> 2) << width << " " << s;
                ASSERT_EQ(remainder[size_t(y) * width / 2 + s / 4] >> (6 - 2 * (s % 4)) & 3, v & 3) << width << " " << s;
            }
        EXPECT_EQ(out[size_t(width) * height * 5 / 2], 0xA5) << width;
    }
}

TEST(SplitV210To8Plus2, HeightZeroWritesNothing)
{
    const auto v210 = randomV210(48, 1, 1);
    EXPECT_EQ(split(v210, 48, 0, 128), std::vector<uint8_t>(8, 0xA5));
}

TEST(SplitV210To8Plus2, FoundationSplitStoresTheSameBytes)
{
    // The foundation's general split and this fast split must write identical planes, or a
    // recording's bytes would depend on its picture width.
    for (int width : {720, 1280, 1920}) {
        const int height = 2, pitch = v210Pitch(width);
        std::vector<uint8_t> v210(size_t(pitch) * height);
        for (int y = 0; y < height; ++y)
            for (int s = 0; s < 2 * width; ++s)
                v210Put(&v210[size_t(y) * pitch], s, uint32_t(s * 29 + y * 5) & 0x3FF);
        const auto fast = split(v210, width, height, pitch);
        std::vector<uint8_t> general(fast.size(), 0xA5);
        splitV210To8Plus2(v210.data(), general.data(), width, height);
        EXPECT_EQ(general, fast) << width;
    }
}
