// The CineForm sample walk over damaged samples, and the pool's hold on samples it has not
// handed back yet.

#include "sdk/cfhd/CfhdCodec.h"
#include "sdk/cfhd/CfhdSample.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using cfhd::fourCc;

std::vector<uint8_t> sampleWith(const std::vector<uint8_t>& before)
{
    std::vector<uint8_t> sample = before;
    std::vector<uint8_t> rest;
    cfhd::appendMetadataChunk(rest, {{fourCc("UFRM"), 2, {0, 0, 0, 9}}});
    cfhd::appendSegment(sample, -0x2200, uint16_t(rest.size() / 4));
    sample.insert(sample.end(), rest.begin(), rest.end());
    return sample;
}

} // namespace

TEST(CfhdSample, TheWalkEntersContainersAndStopsAtDamage)
{
    cfhd::MetadataItem item;
    const std::vector<uint8_t> sample = sampleWith({});
    ASSERT_TRUE(cfhd::findMetadata(sample.data(), sample.size(), fourCc("UFRM"), item));
    EXPECT_EQ(item.size, 4u);
    EXPECT_EQ(sample[item.dataOffset + 3], 9);

    // A chunk longer than the sample, a walk-ending tag, a tuple running past its chunk.
    std::vector<uint8_t> longChunk;
    cfhd::appendSegment(longChunk, 0x4010, 0x1000);
    EXPECT_FALSE(cfhd::findMetadata(longChunk.data(), longChunk.size(), fourCc("UFRM"), item));
    std::vector<uint8_t> endTag;
    cfhd::appendSegment(endTag, 24, 0);
    const std::vector<uint8_t> ended = sampleWith(endTag);
    EXPECT_FALSE(cfhd::findMetadata(ended.data(), ended.size(), fourCc("UFRM"), item));
    std::vector<uint8_t> overrun = sample;
    overrun[sample.size() - 6] = 0x40; // the tuple's size grows past the chunk
    EXPECT_FALSE(cfhd::findMetadata(overrun.data(), overrun.size(), fourCc("UFRM"), item));
    EXPECT_EQ(cfhd::readWord(sample.data(), sample.size(), sample.size() - 2), cfhd::kFillerWord);
}

TEST(CfhdSample, APoolKeepsSamplesUntilItHandsThemBack)
{
    CFHD_EncoderPoolRef pool = nullptr;
    ASSERT_EQ(CFHD_CreateEncoderPool(&pool, 2, 2), CFHD_ERROR_OKAY);
    ASSERT_EQ(CFHD_PrepareEncoderPool(pool, 64, 32, fourCc("2vuy"), 0, 0, 3), CFHD_ERROR_OKAY);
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
