#include "sdk/vcard/PicturePacker.h"
#include "sdk/vcard/QuadrantSource.h"
#include "sdk/vcard/TestSignalSource.h"

#include <gtest/gtest.h>

// UHD quadrants start on whole pixel groups of either layout; the DCI 4K v210 quadrant's right
// half starts inside a 6-pixel group.
TEST(QuadrantSource, EachQuadrantCarriesItsPartOfTheWholePictureWithItsSound)
{
    struct Case {
        const char* whole;
        const char* quadrant;
        vcard::PixelLayout layout;
    };
    for (const Case& c : {Case{"3840x2160p50", "1080p50", vcard::PixelLayout::Uyvy8},
                          Case{"3840x2160p50", "1080p50", vcard::PixelLayout::V210},
                          Case{"4096x2160p25", "2048x1080p25", vcard::PixelLayout::V210}}) {
        const auto layout = c.layout;
        const auto quadrantFormat = *vcard::parseVideoFormat(c.quadrant);
        const int width = quadrantFormat.width, height = quadrantFormat.height;
        vcard::TestSignalSource whole;
        const auto full = whole.render({*vcard::parseVideoFormat(c.whole), layout, 2, 7, false, 7});
        vcard::PlanarLine fullLine(2 * width);
        vcard::PlanarLine partLine(width);
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(testing::Message() << c.whole << " " << vcard::layoutName(layout) << " quadrant " << q);
            vcard::QuadrantSource source(std::make_unique<vcard::TestSignalSource>(), q);
            const auto part = source.render({quadrantFormat, layout, 2, 7, false, 7});
            ASSERT_TRUE(part);
            EXPECT_EQ(part->format, quadrantFormat);
            EXPECT_EQ(part->rowBytes, vcard::rowBytes(layout, width));
            EXPECT_EQ(part->video.size(), size_t(part->rowBytes) * size_t(height));
            EXPECT_EQ(part->timecode, full->timecode);
            EXPECT_EQ(part->audio, full->audio);
            const int x0 = q % 2 ? width : 0;
            const int y0 = q / 2 ? height : 0;
            for (int row : {0, height / 3, height - 1}) {
                vcard::unpackLine(layout, full->video.data() + static_cast<size_t>(y0 + row) * full->rowBytes, fullLine);
                vcard::unpackLine(layout, part->video.data() + static_cast<size_t>(row) * part->rowBytes, partLine);
                EXPECT_TRUE(std::equal(partLine.y.begin(), partLine.y.end(), fullLine.y.begin() + x0)) << row;
                EXPECT_TRUE(std::equal(partLine.cb.begin(), partLine.cb.end(), fullLine.cb.begin() + x0 / 2)) << row;
            }
        }
    }
}
