// Thumbnails of decoded pictures: video levels of Y'CbCr pictures become full-range RGB, in both
// 8-bit and 10-bit 4:2:2.

#include "filter/MakeImageFromFrame.h"

#include "utils/FrameGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A picture of one colour: 8-bit 4:2:2 as Cb Y Cr Y, or v210 with the 10-bit codes four times
// the 8-bit ones.
std::vector<uint8_t> solidPicture(TessarayPixelFormat_t format, int32_t width, int32_t height, int luma)
{
    const int32_t pitch = getPitch(format, width);
    std::vector<uint8_t> bytes(size_t(pitch) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* line = bytes.data() + size_t(y) * size_t(pitch);
        if (format == TsyPixelFormat::YUV8) {
            for (int32_t x = 0; x < width; x += 2) {
                line[2 * x] = 128;
                line[2 * x + 1] = uint8_t(luma);
                line[2 * x + 2] = 128;
                line[2 * x + 3] = uint8_t(luma);
            }
            continue;
        }
        // v210: each 32-bit word holds three 10-bit samples, alternating chroma and luma.
        const uint32_t y10 = uint32_t(luma) * 4, c10 = 512;
        const uint32_t words[4] = {c10 | y10 << 10 | c10 << 20, y10 | c10 << 10 | y10 << 20,
                                   c10 | y10 << 10 | c10 << 20, y10 | c10 << 10 | y10 << 20};
        for (int32_t group = 0; group < pitch / 16; ++group)
            for (int w = 0; w < 4; ++w)
                for (int b = 0; b < 4; ++b)
                    line[size_t(group) * 16 + size_t(w) * 4 + size_t(b)] = uint8_t(words[w] >> (8 * b));
    }
    return bytes;
}

} // namespace

TEST(MakeImageFromFrame, VideoWhiteAndBlackBecomeFullRangeRgb)
{
    struct Case {
        TessarayPixelFormat_t format;
        int luma;
        QRgb expected;
    };
    const Case cases[] = {
        {TsyPixelFormat::YUV8, 235, 0xFFFFFFFFu},
        {TsyPixelFormat::YUV8, 16, 0xFF000000u},
        {TsyPixelFormat::YUV10, 235, 0xFFFFFFFFu},
        {TsyPixelFormat::YUV10, 16, 0xFF000000u},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> picture = solidPicture(c.format, 720, 486, c.luma);
        const QImage image = makeImageFromFrame(picture.data(), c.format, 720, 486, 512, 256);
        ASSERT_EQ(image.size(), QSize(512, 256));
        ASSERT_EQ(image.format(), QImage::Format_RGB32);
        for (const QPoint at : {QPoint(0, 0), QPoint(255, 128), QPoint(511, 255)})
            EXPECT_EQ(image.pixel(at), c.expected) << c.format << " Y' " << c.luma << " at " << at.x() << "," << at.y();
    }
}
