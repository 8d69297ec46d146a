// The media codes a movie's first video track reports: rates as whole rates with a 1000/1001
// flag and as frame-rate codes (interlaced tracks at their field rate), pixel formats, and the
// DNx codec and quality of a compression ID.

#include "mp4/MovVideoCodes.h"
#include "utils/CodecTables.h"

#include <gtest/gtest.h>

namespace {

TEST(MovEntryCodesTest, FrameRateCodes)
{
    struct Row {
        float framesPerSecond;
        bool interlaced;
        std::optional<TessarayFramerate_t> code;
    };
    const Row rows[] = {
        {23.976f, false, 0}, {24.0f, false, 1},  {25.0f, false, 2}, {29.97f, false, 3}, {30.0f, false, 4},
        {50.0f, false, 5},   {59.94f, false, 6}, {60.0f, false, 7}, {25.0f, true, 5},   {29.97f, true, 6},
        {30.0f, true, 7},    {12.0f, false, {}}, {48.0f, true, {}}, {0.0f, false, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(movFrameRateCode(movRate(row.framesPerSecond), row.interlaced), row.code)
            << row.framesPerSecond << (row.interlaced ? "i" : "p");
    EXPECT_EQ(movRate(29.97f).rounded, 30);
    EXPECT_TRUE(movRate(29.97f).fractional);
    EXPECT_FALSE(movRate(30.0f).fractional);
}

TEST(MovEntryCodesTest, PixelFormatOfIndex)
{
    const std::optional<TessarayPixelFormat_t> expected[] = {1, 2, 3, 7, {}};
    for (int32_t index = 0; index < 5; ++index)
        EXPECT_EQ(movPixelFormat(index), expected[index]) << index;
    EXPECT_FALSE(movPixelFormat(-1));
}

TEST(MovEntryCodesTest, DnxCodecAndQualityOfCompressionId)
{
    struct Row {
        int compressionId;
        TessarayCodec codec;
        TessarayQuality quality;
    };
    const Row rows[] = {
        {1270, 17, 1022}, {1271, 17, 1026}, {1272, 17, 1025}, {1273, 17, 1024}, {1274, 17, 1023}, {1280, 17, -1},
        {1200, 2, -1}, // no DNxHD quality has this ID
    };
    for (const Row& row : rows)
        EXPECT_EQ(movDnxCodecQuality(row.compressionId, TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::YUV8),
                  std::make_pair(row.codec, row.quality))
            << row.compressionId;
    // A DNxHD ID gives the quality it has at the track's format.
    int quality = -1;
    ASSERT_TRUE(getDNxQualityForCompressionId(quality, 1237, TsyResolution::HD1080p, TsyRate::Fps25,
                                              TsyPixelFormat::YUV8));
    EXPECT_EQ(movDnxCodecQuality(1237, TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::YUV8),
              std::make_pair(TessarayCodec(TsyCodec::DNxHD), quality));
}

} // namespace
