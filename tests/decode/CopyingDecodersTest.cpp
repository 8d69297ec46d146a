#include "decode/TessarayArriDecoder.h"
#include "decode/TessarayUncompressedDecoder.h"

#include "buffers/TessarayStereoVideoFrameBuffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<uint8_t> counting(size_t size)
{
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), uint8_t(1));
    return bytes;
}

} // namespace

TEST(UncompressedDecoder, CopiesEachLineCutToTheDestinationPitch)
{
    struct Case {
        uint32_t sourcePitch, destinationPitch;
    };
    for (const Case& c : {Case{8, 8}, Case{12, 8}, Case{6, 8}}) {
        TessarayUncompressedDecoder decoder(4, 3, TsyPixelFormat::YUV8);
        std::vector<uint8_t> frame = counting(c.sourcePitch * 3);
        std::vector<uint8_t> picture(c.destinationPitch * 3, 0xEE);
        TessarayFrameBuffer source(frame.data(), frame.size(), nullptr, false, nullptr);
        TessarayVideoFrameBuffer destination(picture.data(), 3, c.destinationPitch, nullptr, false, nullptr);
        ASSERT_EQ(decoder.decodeFrame(source, destination), TSY_OK);
        for (uint32_t line = 0; line < 3; ++line) {
            for (uint32_t x = 0; x < c.destinationPitch; ++x) {
                const uint8_t expected = x < c.sourcePitch ? frame[line * c.sourcePitch + x] : 0xEE;
                EXPECT_EQ(picture[line * c.destinationPitch + x], expected) << c.sourcePitch << " " << line << " " << x;
            }
        }
    }
}

TEST(UncompressedDecoder, RefusesAPictureWithoutLinesOrAShortFrame)
{
    TessarayUncompressedDecoder decoder(4, 2, TsyPixelFormat::YUV8);
    std::vector<uint8_t> frame = counting(16);
    std::vector<uint8_t> picture(16, 0);
    TessarayFrameBuffer source(frame.data(), frame.size(), nullptr, false, nullptr);
    TessarayVideoFrameBuffer empty(picture.data(), 0, 8, nullptr, false, nullptr);
    EXPECT_EQ(decoder.decodeFrame(source, empty), TSY_E_FAIL);
    EXPECT_EQ(decoder.decode(frame.data(), 15, picture.data()), TSY_E_FAIL);
    EXPECT_EQ(picture, std::vector<uint8_t>(16, 0));
    EXPECT_EQ(decoder.decode(frame.data(), 16, picture.data()), TSY_OK);
    EXPECT_EQ(picture, frame);
    TessarayUncompressedDecoder sizeless(0, 0, TsyPixelFormat::YUV8);
    EXPECT_EQ(sizeless.decode(frame.data(), 16, picture.data()), TSY_E_FAIL);
}

TEST(ArriDecoder, SplitsTheFrameIntoTheTwoEyes)
{
    TessarayArriDecoder decoder(48, 1, TsyPixelFormat::ARRIRAW);
    std::vector<uint8_t> frame = counting(256);
    std::vector<uint8_t> left(128), right(128);
    TessarayFrameBuffer source(frame.data(), frame.size(), nullptr, false, nullptr);
    TessarayStereoVideoFrameBuffer stereo(left.data(), right.data(), 1, 128, nullptr, nullptr, false, nullptr);
    ASSERT_EQ(decoder.decodeFrame(source, stereo), TSY_OK);
    EXPECT_TRUE(std::equal(left.begin(), left.end(), frame.begin()));
    EXPECT_TRUE(std::equal(right.begin(), right.end(), frame.begin() + 128));

    TessarayVideoFrameBuffer mono(left.data(), 1, 128, nullptr, false, nullptr);
    EXPECT_EQ(decoder.decodeFrame(source, mono), TSY_E_FAIL);
    std::vector<uint8_t> tooLarge = counting(512);
    TessarayFrameBuffer large(tooLarge.data(), tooLarge.size(), nullptr, false, nullptr);
    EXPECT_EQ(decoder.decodeFrame(large, stereo), TSY_E_FAIL);

    uint32_t value = 7;
    EXPECT_EQ(decoder.getIntMetadata(kDecoderMetadataLongitude, value), TSY_OK);
    EXPECT_EQ(value, 7u);
}
