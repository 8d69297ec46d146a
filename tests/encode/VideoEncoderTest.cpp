// What every encoder inherits: its geometry from the resolution and pixel format, opening, and
// the frames that encode refuses before the codec sees them.

#include "encode/TessarayVideoEncoder.h"

#include <gtest/gtest.h>

namespace {

// A synchronous encoder that only counts the pictures it is given.
class CountingEncoder final : public TessarayVideoEncoder {
public:
    CountingEncoder(TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat)
        : TessarayVideoEncoder(resolution, pixelFormat, 0)
    {
    }
    int encodeRaw(const uint8_t* data, TessarayFrameBuffer&, uint32_t&, int32_t, const std::string&,
                  int64_t) override
    {
        ++calls;
        lastData = data;
        return 1;
    }
    int calls = 0;
    const uint8_t* lastData = nullptr;
};

} // namespace

TEST(VideoEncoder, GeometryFollowsResolutionAndPixelFormat)
{
    const struct {
        TessarayResolution_t resolution;
        TessarayPixelFormat_t format;
        int32_t width, height, bytesPerPixel, pitch, frameSize;
        bool interlaced;
    } cases[] = {
        {TsyResolution::HD1080p, TsyPixelFormat::YUV10, 1920, 1080, 3, 5120, 5529600, false},
        {TsyResolution::UHD, TsyPixelFormat::YUV8, 3840, 2160, 2, 7680, 16588800, false},
        {TsyResolution::DCI4K, TsyPixelFormat::RGB10, 4096, 2160, 4, 16384, 35389440, false},
        {TsyResolution::PAL, TsyPixelFormat::RGB12, 720, 576, 8, 5760, 3317760, true},
        {20, TsyPixelFormat::YUV10, 0, 0, 3, 0, 0, false}, // no such standard
        {TsyResolution::HD1080p, 9, 1920, 1080, 0, 0, 0, false}, // no such pixel format
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resolution);
        const CountingEncoder encoder(c.resolution, c.format);
        EXPECT_EQ(encoder.width(), c.width);
        EXPECT_EQ(encoder.height(), c.height);
        EXPECT_EQ(encoder.isInterlaced(), c.interlaced);
        EXPECT_EQ(encoder.bytesPerPixel(), c.bytesPerPixel);
        EXPECT_EQ(encoder.pitch(), c.pitch);
        EXPECT_EQ(encoder.frameSize(), c.frameSize);
    }
}

TEST(VideoEncoder, ASynchronousEncoderRefusesToOpenAsynchronously)
{
    CountingEncoder encoder(TsyResolution::HD1080p, TsyPixelFormat::YUV10);
    EXPECT_FALSE(encoder.open(true));
    EXPECT_FALSE(encoder.isOpened());
    EXPECT_TRUE(encoder.open(false));
    EXPECT_TRUE(encoder.open(false));
    EXPECT_TRUE(encoder.isOpened());
    encoder.computeGeometry();
    EXPECT_FALSE(encoder.isOpened());
}

TEST(VideoEncoder, EncodePassesThePictureAndLetsTheInputGo)
{
    const struct {
        TessarayPixelFormat_t format;
        int expectedResult, expectedCalls;
    } cases[] = {
        {TsyPixelFormat::YUV10, 1, 1},
        {TsyPixelFormat::ARRIRAW, 0, 0}, // raw sensor data is never encoded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        CountingEncoder encoder(TsyResolution::HD1080p, c.format);
        uint8_t picture[16] = {};
        auto input = std::make_shared<TessarayFrameBuffer>(picture, sizeof picture, nullptr, false, nullptr);
        const std::weak_ptr<TessarayFrameBuffer> watch = input;
        TessarayFrameBuffer output(nullptr, 0, nullptr, false, nullptr);
        uint32_t encodedSize = 0;
        EXPECT_EQ(encoder.encode(std::move(input), output, encodedSize, 0, "", 0), c.expectedResult);
        EXPECT_EQ(encoder.calls, c.expectedCalls);
        EXPECT_TRUE(watch.expired());
        if (c.expectedCalls) {
            EXPECT_EQ(encoder.lastData, picture);
        }
    }
}
