// Whole-buffer 10-bit RGB conversions and the byte-order helpers.

#include "VideoTestUtil.h"
#include "video/RgbBufferFunctions.h"

#include <gtest/gtest.h>

using namespace vt;

TEST(RgbBufferFunctions, WordRules)
{
    const struct {
        const char* name;
        void (*convert)(const uint8_t*, uint8_t*, size_t);
        bool inBigEndian;
        uint32_t in, out; // out is always big-endian
    } rows[] = {
        {"Rgb10Le to R210", convertRgb10LeToR210, false, 0xFFFFFFFF, 0x3FFFFFFF},
        {"Rgb10Le to R210", convertRgb10LeToR210, false, 0x12345678, 0x12345678 >> 2},
        {"Dpx10 to R210", convertDpx10ToR210, true, 0xFFC00004, 0x3FF00001},
        {"R210 to Dpx10", convertR210ToDpx10, true, 0xFFFFFFFF, 0xFFFFFFFC},
        {"R210 to Dpx10", convertR210ToDpx10, true, 0x3FF00001, 0xFFC00004},
    };
    for (const auto& row : rows) {
        // 21 words: five whole 16-byte blocks and one word more; the bytes after them are left alone.
        std::vector<uint8_t> src(21 * 4 + 3), dst(src.size(), 0xA5);
        for (int i = 0; i < 21; ++i)
            row.inBigEndian ? writeBe32(&src[4 * i], row.in) : putLe32(&src[4 * i], row.in);
        row.convert(src.data(), dst.data(), src.size());
        for (int i = 0; i < 21; ++i)
            ASSERT_EQ(be32(&dst[4 * i]), row.out) << row.name << " word " << i;
        EXPECT_EQ(std::vector<uint8_t>(dst.end() - 3, dst.end()), std::vector<uint8_t>(3, 0xA5)) << row.name;
        row.convert(src.data(), dst.data(), 0); // nothing
    }
}

TEST(RgbBufferFunctions, InPlaceEqualsCopy)
{
    auto buffer = randomBytes(1000, 1);
    std::vector<uint8_t> copy(buffer.size());
    convertRgb10LeToR210(buffer.data(), copy.data(), buffer.size());
    convertRgb10LeToR210InPlace(buffer.data(), buffer.size());
    EXPECT_EQ(buffer, copy);
}

TEST(RgbBufferFunctions, SwapPixelBytes64ReversesEveryPixel)
{
    std::vector<uint8_t> pixels(3 * 2 * 8 + 8, 0xA5);
    for (int i = 0; i < 48; ++i)
        pixels[i] = static_cast<uint8_t>(i);
    swapPixelBytes64(pixels.data(), 3, 2);
    for (int p = 0; p < 6; ++p)
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(pixels[8 * p + b], 8 * p + 7 - b);
    EXPECT_EQ(pixels[48], 0xA5);
}

TEST(RgbBufferFunctions, ByteOrderHelpers)
{
    const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(readBigEndian32(bytes), 0x12345678u);
    EXPECT_EQ(readBigEndian16(bytes), 0x1234);
    const struct {
        int value, limit, expected;
    } rows[] = {{-5, 10, 0}, {0, 10, 0}, {7, 10, 7}, {10, 10, 10}, {11, 10, 10}};
    for (const auto& row : rows)
        EXPECT_EQ(clampIndex(row.value, row.limit), row.expected) << row.value;
}
