// The CineForm sample walk over damaged samples, the pool's hold on samples it has not
// handed back yet, and the decoder's limit on the picture a sample brings.

#include "sdk/cfhd/CfhdCodec.h"
#include "sdk/cfhd/CfhdSample.h"

#include <gtest/gtest.h>

#include <vector>

namespace {


std::vector<uint8_t> sampleWith(const std::vector<uint8_t>& before)
{
    std::vector<uint8_t> sample = before;
    std::vector<uint8_t> rest;
    cfhd::appendMetadataChunk(rest, {{fourCC("UFRM"), 2, {0, 0, 0, 9}}});
    cfhd::appendSegment(sample, -0x2200, uint16_t(rest.size() / 4));
    sample.insert(sample.end(), rest.begin(), rest.end());
    return sample;
}

} // namespace

TEST(CfhdSample, TheWalkEntersContainersAndStopsAtDamage)
{
    cfhd::MetadataItem item;
    const std::vector<uint8_t> sample = sampleWith({});
    ASSERT_TRUE(cfhd::findMetadata(sample.data(), sample.size(), fourCC("UFRM"), item));
    EXPECT_EQ(item.size, 4u);
    EXPECT_EQ(sample[item.dataOffset + 3], 9);

    // A chunk longer than the sample, a walk-ending tag, a tuple running past its chunk.
    std::vector<uint8_t> longChunk;
    cfhd::appendSegment(longChunk, 0x4010, 0x1000);
    EXPECT_FALSE(cfhd::findMetadata(longChunk.data(), longChunk.size(), fourCC("UFRM"), item));
    std::vector<uint8_t> endTag;
    cfhd::appendSegment(endTag, 24, 0);
    const std::vector<uint8_t> ended = sampleWith(endTag);
    EXPECT_FALSE(cfhd::findMetadata(ended.data(), ended.size(), fourCC("UFRM"), item));
    std::vector<uint8_t> overrun = sample;
    overrun[sample.size() - 6] = 0x40; // the tuple's size grows past the chunk
    EXPECT_FALSE(cfhd::findMetadata(overrun.data(), overrun.size(), fourCC("UFRM"), item));
    EXPECT_EQ(cfhd::readWord(sample.data(), sample.size(), sample.size() - 2), cfhd::kFillerWord);
}

TEST(CfhdSample, APoolKeepsSamplesUntilItHandsThemBack)
{
    CFHD_EncoderPoolRef pool = nullptr;
    ASSERT_EQ(CFHD_CreateEncoderPool(&pool, 2, 2), CFHD_ERROR_OKAY);
    ASSERT_EQ(CFHD_PrepareEncoderPool(pool, 64, 32, fourCC("2vuy"), 0, 0, 3), CFHD_ERROR_OKAY);
    ASSERT_EQ(CFHD_StartEncoderPool(pool), CFHD_ERROR_OKAY);
    std::vector<uint8_t> picture(64 * 2 * 32, 0x80);
    for (uint32_t frame = 0; frame < 2; ++frame)
        ASSERT_EQ(CFHD_EncodeAsyncSample(pool, frame, picture.data(), 128, nullptr), CFHD_ERROR_OKAY);
    EXPECT_EQ(CFHD_EncodeAsyncSample(pool, 2, picture.data(), 128, nullptr), CFHD_ERROR_QUEUE_FULL);
    uint32_t frame = 99;
    CFHD_SampleBufferRef sample = nullptr;
    ASSERT_EQ(CFHD_WaitForSample(pool, &frame, &sample), CFHD_ERROR_OKAY);
    EXPECT_EQ(frame, 0u);
    CFHD_SampleBufferRef second = nullptr;
    ASSERT_EQ(CFHD_WaitForSample(pool, &frame, &second), CFHD_ERROR_OKAY);
    EXPECT_EQ(frame, 1u);
    EXPECT_EQ(CFHD_WaitForSample(pool, &frame, &second), CFHD_ERROR_NOT_FINISHED); // nothing is coming
    EXPECT_EQ(CFHD_ReleaseSampleBuffer(pool, sample), CFHD_ERROR_OKAY);
    EXPECT_EQ(CFHD_ReleaseSampleBuffer(pool, sample), CFHD_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(CFHD_ReleaseEncoderPool(pool), CFHD_ERROR_OKAY);
}

// A picture larger than DCI 4K is refused by the decoder, which never allocates for it.
TEST(CfhdDecoder, TakesPicturesUpToDci4k)
{
    struct Case {
        int32_t width, height;
        CFHD_Error expected;
    };
    for (const Case& c : {Case{4096, 2160, CFHD_ERROR_OKAY}, Case{4608, 2160, CFHD_ERROR_DECODING}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        CFHD_EncoderRef encoder = nullptr;
        ASSERT_EQ(CFHD_OpenEncoder(&encoder), CFHD_ERROR_OKAY);
        ASSERT_EQ(CFHD_PrepareToEncode(encoder, c.width, c.height, fourCC("2vuy"), CFHD_ENCODED_FORMAT_YUV_422, 0, 1),
                  CFHD_ERROR_OKAY);
        const std::vector<uint8_t> picture(size_t(c.width) * 2 * size_t(c.height), 0x80);
        ASSERT_EQ(CFHD_EncodeSample(encoder, picture.data(), c.width * 2), CFHD_ERROR_OKAY);
        const void* data = nullptr;
        size_t size = 0;
        ASSERT_EQ(CFHD_GetSampleData(encoder, &data, &size), CFHD_ERROR_OKAY);
        const auto* bytes = static_cast<const uint8_t*>(data);
        const std::vector<uint8_t> sample(bytes, bytes + size);
        CFHD_CloseEncoder(encoder);

        const cfhd::DeclaredSize declared = cfhd::declaredPictureSize(sample.data(), sample.size());
        EXPECT_EQ(declared.width, uint32_t(c.width));
        EXPECT_EQ(declared.height, uint32_t(c.height));
        CFHD_DecoderRef decoder = nullptr;
        ASSERT_EQ(CFHD_OpenDecoder(&decoder), CFHD_ERROR_OKAY);
        int32_t width = 0, height = 0;
        EXPECT_EQ(CFHD_PrepareToDecode(decoder, 0, 0, fourCC("v210"), 0, 0, sample.data(), sample.size(), &width,
                                       &height, nullptr),
                  c.expected);
        CFHD_CloseDecoder(decoder);
    }
}
