/*
 * Checks the lookups between a 4K format code and the code of one of its four links, by round trip
 * and by a few fixed pairs, and the map from pixel format to frame buffer code. A code outside the
 * pairing must give 0 in either direction.
 */
#include "videoio/AJAFormatCodes.h"

#include <gtest/gtest.h>

namespace {

// Every 4K picture format a card splits into four links, in the card library's values.
constexpr uint32_t kFourKFormats[] = {80, 81, 83, 84, 85, 92, 93, 100, 101, 102,
                                      86, 87, 89, 90, 91, 96, 97, 103, 104, 105};

TEST(AJAFormatCodes, EveryFourKFormatSplitsIntoLinksThatJoinBackToIt)
{
    for (uint32_t fourK : kFourKFormats) {
        SCOPED_TRACE(fourK);
        const uint32_t link = ajaQuadrantFormat(fourK);
        // 0 means no link format, so the test ends here instead of joining a link that does not
        // exist.
        ASSERT_NE(link, 0u);
        EXPECT_EQ(ajaFourKFormat(link), fourK);
    }
    EXPECT_EQ(ajaQuadrantFormat(85), 10u) << "UHD at 25 goes out as four 1080p25 links";
    EXPECT_EQ(ajaQuadrantFormat(105), 110u);
    EXPECT_EQ(ajaFourKFormat(10), 85u);
}

TEST(AJAFormatCodes, FormatsOutsideThePairingAreRefused)
{
    for (uint32_t format : {0u, 1u, 82u, 88u, 94u, 98u, 99u, 106u}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(ajaQuadrantFormat(format), 0u);
    }
    // 80 and 85 are valid for the split but are refused here, because the join takes link codes.
    for (uint32_t format : {0u, 1u, 18u, 80u, 85u}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(ajaFourKFormat(format), 0u);
    }
}

TEST(AJAFormatCodes, PixelFormatsGiveTheirCardFrameBufferFormat)
{
    struct Case {
        int32_t pixelFormat;
        uint32_t frameBufferFormat;
    };
    // The map cannot be inverted: 2 and 5 share 0, and 6 and 7 share 26 with the out-of-range 0
    // and -1.
    const Case cases[] = {{1, 1}, {2, 0}, {3, 4}, {4, 20}, {5, 0}, {6, 26}, {7, 26}, {0, 26}, {-1, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelFormat);
        EXPECT_EQ(ajaFrameBufferFormat(c.pixelFormat), c.frameBufferFormat);
    }
}

} // namespace
