// A preview's thumbnails: a picture handed over takes the place of the one before and is let go
// of with it, and a thumbnail is made only when one is asked for, once for each picture.

#include "filter/ThumbnailMaker.h"
#include "PictureFrames.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// A PAL picture, reduced to the preview's thumbnail size.
constexpr int32_t kPalWidth = 720;
constexpr int32_t kPalLines = 576;
const QSize kThumbnailSize(200, 112);

std::shared_ptr<const TessarayVideoFrameBuffer> solidPicture(uint8_t luma)
{
    return std::dynamic_pointer_cast<const TessarayVideoFrameBuffer>(
        solidYuv8Frame(0, kPalWidth, kPalLines, luma, 128, 128)->videoBuffer());
}

TEST(ThumbnailMaker, MakesOnlyTheThumbnailAskedForOfTheNewestPictureAndOnce)
{
    ThumbnailMaker maker;
    EXPECT_TRUE(maker.latest().isNull()) << "no picture handed over yet";

    std::weak_ptr<const TessarayVideoFrameBuffer> first;
    for (int i = 0; i < 20; ++i) {
        auto picture = solidPicture(i < 19 ? 16 : 235);
        if (i == 0)
            first = picture;
        maker.make(std::move(picture), TsyPixelFormat::YUV8, kPalWidth, kPalLines, kThumbnailSize);
    }
    EXPECT_TRUE(first.expired()) << "a picture replaced is let go of";
    EXPECT_EQ(maker.madeCount(), 0u) << "no thumbnail is made unasked";

    const QImage white = maker.latest();
    ASSERT_EQ(white.size(), kThumbnailSize);
    EXPECT_GE(qGray(white.pixel(100, 56)), 230) << "the newest picture's";
    EXPECT_EQ(maker.latest(), white);
    EXPECT_EQ(maker.madeCount(), 1u) << "asked for again, the thumbnail made is kept";

    maker.make(solidPicture(16), TsyPixelFormat::YUV8, kPalWidth, kPalLines, kThumbnailSize);
    EXPECT_LE(qGray(maker.latest().pixel(100, 56)), 20);
    EXPECT_EQ(maker.madeCount(), 2u);
}

} // namespace
