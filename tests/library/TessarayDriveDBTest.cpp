/*
 * Checks the drive database on files in a temporary folder: opening, closing, refusing what is no
 * database, and asking for a thumbnail that isn't there. Each test gets a fresh folder from the
 * fixture and its own connection from createDriveDB(), so no test sees another's tessaray.db. The
 * fixture readies the Qt application before a test body opens its connection.
 */
#include "library/TessarayDriveDB.h"

#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class DriveDBTest : public ::testing::Test {
protected:
    void SetUp() override { ensureQtApplication(); }
    TempFolder folder;
};

TEST_F(DriveDBTest, OpensANewDatabaseFileAndClosesIt)
{
    auto db = createDriveDB();
    ASSERT_TRUE(db->open(folder / "tessaray.db"));
    EXPECT_TRUE(db->isOpen());
    EXPECT_TRUE(std::filesystem::exists(folder / "tessaray.db"));
    db->close();
    EXPECT_FALSE(db->isOpen());
}

// Each connection has a name of its own, so two (one per thread in the program) coexist.
TEST_F(DriveDBTest, TwoConnectionsToOneFileAreBothOpen)
{
    auto first = createDriveDB();
    auto second = createDriveDB();
    ASSERT_TRUE(first->open(folder / "tessaray.db"));
    ASSERT_TRUE(second->open(folder / "tessaray.db"));
    first->close();
    EXPECT_TRUE(second->isOpen());
}

TEST_F(DriveDBTest, AFileThatIsNoDatabaseIsRefusedWithTheReasonLogged)
{
    writeFileBytes(folder / "tessaray.db", std::vector<uint8_t>(4096, 'x'));
    auto db = createDriveDB();
    // The capture has to exist before open() runs, since the reason is logged during that call.
    LogCapture log;
    EXPECT_FALSE(db->open(folder / "tessaray.db"));
    EXPECT_FALSE(db->isOpen());
    EXPECT_NE(log.text().find("cannot be opened"), std::string::npos);
}

TEST_F(DriveDBTest, AFolderInPlaceOfTheFileIsRefused)
{
    std::filesystem::create_directory(folder / "tessaray.db");
    auto db = createDriveDB();
    LogCapture log;
    EXPECT_FALSE(db->open(folder / "tessaray.db"));
}

TEST_F(DriveDBTest, ATakeWithoutAThumbnailLeavesTheImageAsItWas)
{
    auto db = createDriveDB();
    ASSERT_TRUE(db->open(folder / "tessaray.db"));
    // The image is filled first, so that a failed lookup which cleared or replaced it would show
    // in the size.
    TYDbThumbnailInfo info;
    info.take_id = 7;
    info.image = QImage(4, 4, QImage::Format_RGB32);
    EXPECT_FALSE(db->getThumbnail(info));
    EXPECT_EQ(info.image.size(), QSize(4, 4));
}

} // namespace
