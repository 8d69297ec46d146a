#include "sdk/vcard/PicturePacker.h"
#include "sdk/vcard/QuadrantSource.h"
#include "sdk/vcard/TestSignalSource.h"

#include <gtest/gtest.h>

TEST(QuadrantSource, EachQuadrantCarriesItsPartOfTheWholePictureWithItsSound)
{
    for (const auto layout : {vcard::PixelLayout::Uyvy8, vcard::PixelLayout::V210}) {
        vcard::TestSignalSource whole;
        const auto full = whole.render({*vcard::parseVideoFormat("3840x2160p50"), layout, 2, 7, false, 7});
        vcard::PlanarLine fullLine(3840);
        vcard::PlanarLine partLine(1920);
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(testing::Message() << vcard::layoutName(layout) << " quadrant " << q);
            vcard::QuadrantSource source(std::make_unique<vcard::TestSignalSource>(), q);
            const auto part = source.render({*vcard::parseVideoFormat("1080p50"), layout, 2, 7, false, 7});
            ASSERT_TRUE(part);
            EXPECT_EQ(part->format, *vcard::parseVideoFormat("1080p50"));
            EXPECT_EQ(part->rowBytes, vcard::rowBytes(layout, 1920));
            EXPECT_EQ(part->timecode, full->timecode);
            EXPECT_EQ(part->audio, full->audio);
            const int x0 = q % 2 ? 1920 : 0;
            const int y0 = q / 2 ? 1080 : 0;
            for (int row : {0, 333, 1079}) {
                vcard::unpackLine(layout, full->video.data() + static_cast<size_t>(y0 + row) * full->rowBytes, fullLine);
                vcard::unpackLine(layout, part->video.data() + static_cast<size_t>(row) * part->rowBytes, partLine);
                EXPECT_TRUE(std::equal(partLine.y.begin(), partLine.y.end(), fullLine.y.begin() + x0)) << row;
                EXPECT_TRUE(std::equal(partLine.cb.begin(), partLine.cb.end(), fullLine.cb.begin() + x0 / 2)) << row;
            }
        }
    }
}
