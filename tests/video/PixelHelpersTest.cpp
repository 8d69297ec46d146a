// The black values of the 4:2:2 layouts, read back as their components, and the unpacking of an
// r210 pixel from the bytes as they lie in a frame.

#include "video/PixelHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// The 10-bit component `index` (0 to 11, in v210 order Cb0 Y0 Cr0 Y1 ...) of a v210 block.
uint32_t v210Component(const uint8_t* block, int index)
{
    uint32_t word = 0;
    std::memcpy(&word, block + 4 * (index / 3), 4);
    return word >> (10 * (index % 3)) & 0x3FF;
}

TEST(PixelHelpers, BlackIsVideoBlackInBothLayouts)
{
    std::array<uint8_t, 5> pair{};
    pair.back() = 0xEE;
    fillBlackPair8(pair.data());
    EXPECT_EQ(pair, (std::array<uint8_t, 5>{0x80, 0x10, 0x80, 0x10, 0xEE}));

    std::array<uint8_t, 17> block{};
    block.back() = 0xEE;
    fillBlackBlock10(block.data());
    for (int index = 0; index < 12; ++index)
        EXPECT_EQ(v210Component(block.data(), index), index % 2 ? 64u : 512u) << index;
    for (int word = 0; word < 4; ++word)
        EXPECT_EQ(block[size_t(4 * word + 3)] >> 6, 0) << "the two top bits of every word stay clear";
    EXPECT_EQ(block.back(), 0xEE);

    // No buffer, nothing written (and no crash).
    fillBlackPair8(nullptr);
    fillBlackBlock10(nullptr);
}

TEST(PixelHelpers, R210PixelsUnpackFromTheirBigEndianBytes)
{
    struct Case {
        uint32_t r, g, b;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1023, 1023, 1023}, Case{64, 512, 940}, Case{0x2AA, 0x155, 0x3C3}}) {
        // Two unused bits, then R, G and B, most significant byte first in memory; the top
        // bits are set to show that they are ignored.
        const uint32_t packed = 0xC0000000 | c.r << 20 | c.g << 10 | c.b;
        const uint8_t bytes[4] = {uint8_t(packed >> 24), uint8_t(packed >> 16), uint8_t(packed >> 8), uint8_t(packed)};
        uint32_t word = 0;
        std::memcpy(&word, bytes, 4);
        uint32_t r = 0, g = 0, b = 0;
        unpackR210(word, r, g, b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
}

} // namespace
