/*
 * Asks the image provider for thumbnails by text id and checks, through a fake clip database,
 * which take each id becomes.
 */
#include "startup/ColorImageProvider.h"

#include "library/TessarayDriveDB.h"

#include <gtest/gtest.h>

namespace {

// A clip database whose only thumbnail belongs to take 42; it notes the takes asked for.
class FakeDriveDB final : public TessarayDriveDB {
public:
    bool getThumbnail(TYDbThumbnailInfo& info) override
    {
        asked.push_back(info.take_id);
        // Any other take fails, which the provider must turn into a null image.
        if (info.take_id != 42)
            return false;
        info.image = QImage(8, 4, QImage::Format_RGB32);
        return true;
    }
    std::vector<int64_t> asked;
};

TEST(ColorImageProviderTest, TheIdIsTheTakeAndTextThatIsNoNumberAsksForTakeZero)
{
    FakeDriveDB db;
    ColorImageProvider provider(&db);
    QSize size(-1, -1);
    EXPECT_EQ(provider.requestImage(QStringLiteral("42"), &size, QSize(100, 100)).size(), QSize(8, 4));
    // Neither the size argument nor the requested 100 x 100 has an effect: the image stays 8 x 4.
    EXPECT_EQ(size, QSize(-1, -1));
    EXPECT_TRUE(provider.requestImage(QStringLiteral("take"), &size, QSize()).isNull());
    // The largest signed 64-bit number shows that ids are not cut to 32 bits.
    EXPECT_TRUE(provider.requestImage(QStringLiteral("9223372036854775807"), &size, QSize()).isNull());
    EXPECT_EQ(db.asked, (std::vector<int64_t>{42, 0, 9223372036854775807}));
    EXPECT_EQ(provider.imageType(), QQmlImageProviderBase::Image);
}

} // namespace
