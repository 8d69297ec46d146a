// The uncompressed encoder: a recorded picture is the input picture byte for byte, in the
// synchronous path and, in submission order, in the asynchronous one.

#include "encode/TessarayUncompressedEncoder.h"

#include "../buffers/BufferTestSupport.h"
#include "../support/SeededRandom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> randomPicture(size_t size, SeededRandom& random)
{
    std::vector<uint8_t> picture(size);
    for (uint8_t& byte : picture)
        byte = uint8_t(random());
    return picture;
}

bool sameBytes(const uint8_t* data, const std::vector<uint8_t>& picture)
{
    return std::memcmp(data, picture.data(), picture.size()) == 0;
}

} // namespace

TEST(UncompressedEncoder, OutputIsTheInputByteForByte)
{
    const struct {
        TessarayResolution_t resolution;
        TessarayPixelFormat_t format;
        uint32_t frameSize;
    } cases[] = {
        {TsyResolution::HD1080p, TsyPixelFormat::YUV10, 5529600}, // v210
        {TsyResolution::HD720p, TsyPixelFormat::YUV8, 1280 * 2 * 720}, // UYVY
        {TsyResolution::PAL, TsyPixelFormat::RGB10, 720 * 4 * 576},
    };
    SeededRandom random(1301);
    auto allocator = std::make_shared<TrackingAllocator>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        TessarayUncompressedEncoder encoder(c.resolution, c.format, 0);
        ASSERT_TRUE(encoder.open(false));
        const std::vector<uint8_t> picture = randomPicture(c.frameSize, random);
        TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
        uint32_t encodedSize = 0;
        ASSERT_EQ(encoder.encodeRaw(picture.data(), output, encodedSize, 0, "", 0), 1);
        EXPECT_EQ(encodedSize, c.frameSize);
        EXPECT_EQ(output.size(), c.frameSize);
        EXPECT_EQ(output.usedLength(), c.frameSize);
        EXPECT_TRUE(sameBytes(output.data(), picture));
    }
    EXPECT_EQ(allocator->liveCount(), 0u);
}

TEST(UncompressedEncoder, FramesWithoutPictureMemoryOrSizeFail)
{
    auto allocator = std::make_shared<TrackingAllocator>();
    const std::vector<uint8_t> picture(5529600);
    TessarayUncompressedEncoder hd(TsyResolution::HD1080p, TsyPixelFormat::YUV10, 0);
    TessarayUncompressedEncoder unknown(20, TsyPixelFormat::YUV10, 0);
    TessarayUncompressedEncoder arri(TsyResolution::HD1080p, TsyPixelFormat::ARRIRAW, 0);
    auto input = std::make_shared<TessarayFrameBuffer>(const_cast<uint8_t*>(picture.data()), picture.size(), nullptr,
                                                       false, nullptr);
    TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
    uint32_t encodedSize = 0;

    EXPECT_EQ(hd.encodeRaw(nullptr, output, encodedSize, 0, "", 0), 0);
    EXPECT_EQ(unknown.encodeRaw(picture.data(), output, encodedSize, 0, "", 0), 0);
    EXPECT_EQ(arri.encode(input, output, encodedSize, 0, "", 0), 0);
    allocator->refuse = true;
    EXPECT_EQ(hd.encodeRaw(picture.data(), output, encodedSize, 0, "", 0), 0);

    EXPECT_EQ(allocator->allocCount(), 0u);
    EXPECT_EQ(output.data(), nullptr);
    EXPECT_EQ(output.size(), 0u);
    EXPECT_EQ(encodedSize, 0u);
}

TEST(UncompressedEncoder, AsynchronousPicturesComeBackInSubmissionOrder)
{
    TessarayUncompressedEncoder encoder(TsyResolution::PAL, TsyPixelFormat::YUV8, 0);
    int32_t mode = 0;
    encoder.getMode(&mode);
    EXPECT_EQ(mode, TessarayVideoEncoder::kModeAsync);
    ASSERT_TRUE(encoder.open(true));

    SeededRandom random(1302);
    std::vector<std::vector<uint8_t>> pictures;
    int32_t submitted = 0;
    int32_t received = 0;
    // Keep the queue between empty and full, with a random number of pictures in flight.
    while (received < 40) {
        const bool submit = submitted < 40 && (submitted == received || random() % 2 == 0);
        if (submit) {
            pictures.push_back(randomPicture(size_t(encoder.frameSize()), random));
            if (encoder.submitAsync(pictures.back().data(), submitted, "", 0)) {
                ++submitted;
                continue;
            }
            pictures.pop_back();
            EXPECT_EQ(submitted - received, encoder.asyncDepth()); // refused only when full
        }
        void* handle = nullptr;
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        int32_t frameNumber = -1;
        ASSERT_TRUE(encoder.getAsyncResult(&handle, &data, &size, &frameNumber, false));
        EXPECT_EQ(frameNumber, received);
        EXPECT_EQ(size, uint32_t(encoder.frameSize()));
        EXPECT_TRUE(sameBytes(data, pictures[size_t(received)]));
        encoder.releaseAsync(handle);
        ++received;
    }
    uint32_t size = 1;
    void* handle = nullptr;
    const uint8_t* data = nullptr;
    int32_t frameNumber = -1;
    EXPECT_FALSE(encoder.getAsyncResult(&handle, &data, &size, &frameNumber, true));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(frameNumber, -1);
}

TEST(UncompressedEncoder, TheQueueIsBoundedAndOpeningAsynchronouslyEmptiesIt)
{
    TessarayUncompressedEncoder encoder(TsyResolution::PAL, TsyPixelFormat::YUV8, 0);
    const std::vector<uint8_t> picture(size_t(encoder.frameSize()));
    EXPECT_FALSE(encoder.submitAsync(picture.data(), 0, "", 0)); // not opened for it
    ASSERT_TRUE(encoder.open(true));
    for (int32_t frame = 0; frame < encoder.asyncDepth(); ++frame)
        ASSERT_TRUE(encoder.submitAsync(picture.data(), frame, "", 0));
    EXPECT_FALSE(encoder.submitAsync(picture.data(), encoder.asyncDepth(), "", 0));

    EXPECT_TRUE(encoder.open(true));
    void* handle = nullptr;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    int32_t frameNumber = -1;
    EXPECT_FALSE(encoder.getAsyncResult(&handle, &data, &size, &frameNumber, false));
    // Pictures still queued when the encoder goes are freed with it.
    ASSERT_TRUE(encoder.submitAsync(picture.data(), 9, "", 0));
}
