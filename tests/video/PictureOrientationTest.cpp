// Mirroring, flipping and rotating pictures in place.

#include "VideoTestUtil.h"
#include "video/PictureOrientation.h"

#include <gtest/gtest.h>

using namespace vt;

TEST(PictureOrientation, MirroredV210Block)
{
    std::vector<uint8_t> block(16);
    for (int s = 0; s < 12; ++s)
        v210Put(block.data(), s, uint32_t(s + 1)); // Cb0=1 Y0=2 Cr0=3 Y1=4 Cb1=5 Y2=6 Cr1=7 Y3=8 Cb2=9 Y4=10 Cr2=11 Y5=12
    block[3] |= 0xC0; // top bits of word 0 stay with word 0
    mirrorLines(PictureLayout::Yuv10, block.data(), 1, 16);
    const uint32_t expected[12] = {9, 12, 11, 10, 5, 8, 7, 6, 1, 4, 3, 2}; // Cb2 Y5 Cr2 | Y4 Cb1 Y3 | Cr1 Y2 Cb0 | Y1 Cr0 Y0
    for (int s = 0; s < 12; ++s)
        EXPECT_EQ(v210Get(block.data(), s), expected[s]) << s;
    EXPECT_EQ(block[3] >> 6, 3);
}

TEST(PictureOrientation, RotationMovesEveryPixelToItsOpposite)
{
    // 32-bit pixels: pixel (x, y) goes to (w - 1 - x, h - 1 - y), the middle line of 3 mirrored too.
    const int w = 5, h = 3, pitch = 24;
    auto pic = randomBytes(size_t(pitch) * h, 1);
    const auto before = pic;
    rotate180(PictureLayout::Pixels32, pic.data(), w, h, pitch);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(le32(&pic[size_t(y) * pitch + 4 * x]), le32(&before[size_t(h - 1 - y) * pitch + 4 * (w - 1 - x)]));
    // v210 with a width that ends inside a group: pixel x takes the luma of pixel 7 - x.
    std::vector<uint8_t> v210(2 * 128);
    for (int y = 0; y < 2; ++y)
        for (int s = 0; s < 16; ++s)
            v210Put(&v210[size_t(y) * 128], s, uint32_t(100 * y + s));
    rotate180(PictureLayout::Yuv10, v210.data(), 8, 2, 128);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(v210Get(&v210[128], 2 * x + 1), uint32_t(2 * (7 - x) + 1)) << x; // from line 0
    EXPECT_EQ(v210Get(&v210[128], 0), 12u); // pair 0 takes the chroma of the last pair
}

TEST(PictureOrientation, TwiceIsTheIdentityAndFlipKeepsTheMiddleLine)
{
    const struct {
        PictureLayout layout;
        int width, pitch;
    } rows[] = {{PictureLayout::Yuv8, 10, 20}, {PictureLayout::Yuv10, 1280, 3456}, {PictureLayout::Yuv10, 12, 128},
                {PictureLayout::Pixels32, 7, 28}, {PictureLayout::Pixels64, 3, 32}};
    for (const auto& row : rows) {
        const int lines = 5;
        const auto original = randomBytes(size_t(row.pitch) * lines, uint32_t(row.pitch));
        for (int op = 0; op < 3; ++op) {
            auto pic = original;
            for (int twice = 0; twice < 2; ++twice) {
                if (op == 0)
                    mirrorLines(row.layout, pic.data(), lines, row.pitch);
                else if (op == 1)
                    flipTopBottom(row.layout, pic.data(), row.width, lines, row.pitch);
                else
                    rotate180(row.layout, pic.data(), row.width, lines, row.pitch);
                if (twice == 0 && op == 1) {
                    EXPECT_TRUE(std::equal(pic.begin() + 2 * row.pitch, pic.begin() + 3 * row.pitch,
                                           original.begin() + 2 * row.pitch));
                }
            }
            if (row.layout == PictureLayout::Yuv10) { // compare samples: v210 top bits are not samples
                for (int y = 0; y < lines; ++y)
                    for (int s = 0; s < 2 * row.width; ++s)
                        ASSERT_EQ(v210Get(&pic[size_t(y) * row.pitch], s), v210Get(&original[size_t(y) * row.pitch], s));
            } else {
                EXPECT_EQ(pic, original) << int(row.layout) << " op " << op;
            }
        }
    }
}

TEST(PictureOrientation, Yuv8MirrorSwapsTheLumasOfEveryPair)
{
    std::vector<uint8_t> line = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    mirrorLines(PictureLayout::Yuv8, line.data(), 1, 12);
    EXPECT_EQ(line, (std::vector<uint8_t>{9, 12, 11, 10, 5, 8, 7, 6, 1, 4, 3, 2}));
}
