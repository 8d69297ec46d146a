// Black pictures and silent audio taken from an allocator.

#include "buffers/BlackFrames.h"
#include "BufferTestSupport.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

TEST(BlackFrames, BlackPictureOfEachFormat)
{
    const struct {
        const char* name;
        TessarayVideoFormat format;
        uint32_t lines, pitch;
        uint8_t firstBytes[4];
    } rows[] = {
        {"1080i YUV8", {TsyResolution::HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV8}, 1080, 3840, {0x80, 0x10, 0x80, 0x10}},
        {"1080p v210", {TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::YUV10}, 1080, 5120, {0x00, 0x02, 0x01, 0x20}},
        {"720p RGB10", {TsyResolution::HD720p, TsyRate::Fps50, TsyPixelFormat::RGB10}, 720, 5120, {0, 0, 0, 0}},
        {"UHD v210", {TsyResolution::UHD, TsyRate::Fps50, TsyPixelFormat::YUV10}, 2160, 10240, {0x00, 0x02, 0x01, 0x20}},
    };
    for (const auto& row : rows) {
        auto allocator = std::make_shared<TrackingAllocator>();
        {
            auto buffer = fillBlackVideoFrame(allocator, row.format);
            ASSERT_NE(buffer, nullptr) << row.name;
            EXPECT_EQ(buffer->lines(), row.lines) << row.name;
            EXPECT_EQ(buffer->pitch(), row.pitch) << row.name;
            EXPECT_EQ(buffer->usedLength(), buffer->size());
            EXPECT_EQ(buffer->nativeFrame(), nullptr);
            EXPECT_EQ(std::memcmp(buffer->data(), row.firstBytes, 4), 0) << row.name;
            // Every 16-byte unit alike, the last one included.
            const uint8_t* last = buffer->data() + buffer->size() - 16;
            EXPECT_EQ(std::memcmp(last, buffer->data(), 16), 0) << row.name;
        }
        // The buffer owned its block and gave it back.
        EXPECT_EQ(allocator->liveCount(), 0u) << row.name;
        EXPECT_EQ(allocator->freeOrder().size(), 1u) << row.name;
    }
}

TEST(BlackFrames, UnknownResolutionGivesAnEmptyPicture)
{
    auto allocator = std::make_shared<TrackingAllocator>();
    auto buffer = fillBlackVideoFrame(allocator, {17, TsyRate::Fps25, TsyPixelFormat::YUV8});
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->size(), 0u);
    EXPECT_EQ(buffer->data(), nullptr);
}

TEST(BlackFrames, SilentAudioHoldsOneFrame)
{
    const struct {
        const char* name;
        TessarayVideoFormat format;
        uint32_t channels;
        uint32_t samples;
    } rows[] = {
        {"29.97: first frame of the cadence", {TsyResolution::HD1080p, TsyRate::Fps29_97, TsyPixelFormat::YUV8}, 16, 1602},
        {"1080i at 59.94 counts frames, not fields", {TsyResolution::HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV8}, 2, 1602},
        {"720p at 59.94", {TsyResolution::HD720p, TsyRate::Fps59_94, TsyPixelFormat::YUV8}, 8, 801},
        {"25", {TsyResolution::PAL, TsyRate::Fps25, TsyPixelFormat::YUV8}, 32, 1920},
    };
    for (const auto& row : rows) {
        auto allocator = std::make_shared<TrackingAllocator>();
        auto buffer = fillSilentAudioFrame(allocator, row.format, row.channels);
        ASSERT_NE(buffer, nullptr) << row.name;
        EXPECT_EQ(buffer->sampleCount(), row.samples) << row.name;
        EXPECT_EQ(buffer->channelCount(), row.channels);
        EXPECT_EQ(buffer->bytesPerSample(), 3u);
        EXPECT_EQ(buffer->size(), uint64_t(row.samples) * row.channels * 3);
        EXPECT_EQ(buffer->usedLength(), buffer->size());
        EXPECT_TRUE(std::all_of(buffer->data(), buffer->data() + buffer->size(), [](uint8_t b) { return b == 0; }));
    }
}

TEST(BlackFrames, RefusedAllocationGivesNoBuffer)
{
    auto allocator = std::make_shared<TrackingAllocator>();
    allocator->refuse = true;
    EXPECT_EQ(fillBlackVideoFrame(allocator, {TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::YUV8}), nullptr);
    EXPECT_EQ(fillSilentAudioFrame(allocator, {TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::YUV8}, 2),
              nullptr);
}
