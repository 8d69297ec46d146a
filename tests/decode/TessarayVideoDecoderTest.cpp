/*
 * Checks what the decoder base class does by itself, using a subclass whose decode merely copies
 * bytes. The tests cover the line pitch and frame size derived from the pixel format, and the
 * default answers for opening, closing, decoding through frame buffers and reading metadata.
 */
#include "decode/TessarayVideoDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Copies the frame so that the default operations can be watched.
class CopyingDecoder final : public TessarayVideoDecoder {
public:
    using TessarayVideoDecoder::TessarayVideoDecoder;
    TessarayResult decode(const uint8_t* data, uint64_t size, uint8_t* destination) override
    {
        if (!data || !destination)
            return TSY_E_FAIL;
        // Copies size bytes without knowing the destination's length, so callers must supply a
        // buffer at least that large.
        std::memcpy(destination, data, size);
        return TSY_OK;
    }
};

} // namespace

TEST(TessarayVideoDecoder, GeometryFollowsThePixelFormat)
{
    struct Case {
        int32_t width, height;
        TessarayPixelFormat_t format;
        uint32_t pitch;
    };
    // YUV10 packs 6 pixels into 16 bytes: 1920 / 6 * 16 = 5120. A width of 1280 is first rounded
    // up to 1296, a multiple of 48, which gives 3456.
    for (const Case& c : {Case{1920, 1080, TsyPixelFormat::YUV8, 3840}, Case{1920, 1080, TsyPixelFormat::YUV10, 5120},
                          Case{1280, 720, TsyPixelFormat::YUV10, 3456}, Case{2048, 1080, TsyPixelFormat::RGB10, 8192},
                          Case{4096, 2160, TsyPixelFormat::RGB12, 32768}, Case{0, 0, TsyPixelFormat::YUV8, 0}}) {
        CopyingDecoder decoder(c.width, c.height, c.format);
        EXPECT_EQ(decoder.pitch(), c.pitch) << c.width << " " << c.format;
        EXPECT_EQ(decoder.frameSize(), uint64_t(c.pitch) * uint32_t(c.height));
    }
}

TEST(TessarayVideoDecoder, DefaultsDecodeTheSourceAndOfferNoMetadata)
{
    // Two 8-bit 4:2:2 pixels take exactly the four bytes used below.
    CopyingDecoder decoder(2, 1, TsyPixelFormat::YUV8);
    EXPECT_EQ(decoder.open(), TSY_OK);
    std::vector<uint8_t> compressed{1, 2, 3, 4};
    std::vector<uint8_t> picture(4);
    TessarayFrameBuffer source(compressed.data(), compressed.size(), nullptr, false, nullptr);
    TessarayVideoFrameBuffer destination(picture.data(), 1, 4, nullptr, false, nullptr);
    EXPECT_EQ(decoder.decodeFrame(source, destination), TSY_OK);
    EXPECT_EQ(picture, compressed);
    EXPECT_EQ(decoder.getNumChannels(), 1);
    // Preset values reveal whether a failed lookup touches its output.
    std::string text = "kept";
    uint32_t value = 7;
    EXPECT_EQ(decoder.getStringMetadata(kDecoderMetadataTimecode, text), TSY_E_DECODER_NO_METADATA);
    EXPECT_EQ(decoder.getIntMetadata(kDecoderMetadataLongitude, value), TSY_E_DECODER_NO_METADATA);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(decoder.close(), TSY_OK);
    // Closing a second time must succeed as well.
    EXPECT_EQ(decoder.close(), TSY_OK);
}
