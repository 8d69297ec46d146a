#include "qtui/ui/models/DiskModel.h"
#include "qtui/ui/models/ListRoles.h"
#include "system/TessarayDriveMgr.h"

#include "BrowseDatabase.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// The drive manager of an empty machine whose prefs.ini binds E: and F: to folders of the
// working folder: it lists C: (the working folder), E: and F:.
class DiskModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.opened);
        model.updateModel(QDir(QString::fromStdString(base.folder / "e")));
    }
    std::vector<std::string> roles(int role) const { return roleTexts(model, role); }

    QGuiApplication& app = guiApp();
    BrowseDatabase base;
    TessarayDriveMgr drives{DriveSources{base.folder / "mountinfo", base.folder / "sys", {}}};
    DiskModel model{drives, [](DrivePosition position) { return QStringLiteral("bay %1").arg(position.position); }};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy currentChanges{&model, &DiskModel::currentDriveChanged};
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(DiskModelTest, TheDisksAreTheBoundDrivesWithTheFolderDiskCurrentAndItsFreeSpace)
{
    EXPECT_EQ(roles(ListRole::DiskPath), (Texts{"C:", "E:", "F:"}));
    EXPECT_EQ(roles(ListRole::Disabled), (Texts{"false", "false", "false"}));
    EXPECT_EQ(model.currentIndex(), 1);
    EXPECT_EQ(model.currentDisk(), "E:/");

    // The blocks a user can still fill (the superuser's reserve left out, as df counts them)
    // times the block size, as the file system tells the stat tool.
    const std::string figures = runTool("stat -f -c '%a %S' " + shellQuote(base.folder / "e"));
    unsigned long long blocks = 0;
    unsigned long long blockSize = 0;
    ASSERT_EQ(sscanf(figures.c_str(), "%llu %llu", &blocks, &blockSize), 2) << figures;
    const QString expected = QStringLiteral("%1 GB").arg((blocks * blockSize) >> 30, 3);
    EXPECT_EQ(model.index(1).data(ListRole::Space).toString(), expected);
    EXPECT_EQ(model.index(1).data(ListRole::Icon).toString().left(4), "bay ");
}

TEST_F(DiskModelTest, AFolderOnNoListedDiskLeavesNoneCurrentAndClicksAlwaysAnnounce)
{
    currentChanges.clear();
    model.updateModel(QDir("/"));
    EXPECT_EQ(model.currentIndex(), -1);
    EXPECT_EQ(model.currentDisk(), "");
    EXPECT_EQ(currentChanges.count(), 1);

    model.handleClickByIndex(2);
    model.handleClickByIndex(2);
    EXPECT_EQ(currentChanges.count(), 3);
    EXPECT_EQ(model.currentDisk(), "F:/");
    model.setCurrentIndex(9); // an index QML kept from before a listing
    EXPECT_EQ(model.currentDisk(), "");
}

TEST_F(DiskModelTest, TheBayViewListsTheDrivesOfTheManagerPositions)
{
    model.setShowDrivesFromDB(true);
    model.updateModel(QDir(QString::fromStdString(base.folder / "f")));
    std::vector<std::string> expected;
    for (const DrivePosition& position : drives.getPositionList()) {
        TYDriveInfo drive;
        ASSERT_EQ(drives.getDriveInfoByPosition(uint64_t(position.position), drive), TSY_OK);
        expected.push_back(std::string{char(std::toupper(drive.letter)), ':'});
    }
    EXPECT_EQ(roles(ListRole::DiskPath), expected);
    EXPECT_EQ(model.currentDisk(), "F:/");
}
