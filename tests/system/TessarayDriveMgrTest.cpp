/*
 * Checks drive lookup by position code, the signal sent when the drive list is rebuilt, and the
 * free-space figures, all against real folders of the machine. The fixture tests count
 * drivesChanged signals, so they can tell a lookup that rebuilt the list from one that used it as
 * it stood. getDiskFreeSpace is given host paths, while the manager's getDriveFreeSpace is given
 * drive-letter paths and answers only for bound letters. The binding test writes its prefs.ini in
 * a working folder of its own before it builds a manager.
 */
#include "system/TessarayDriveMgr.h"

#include "../support/LogCapture.h"
#include "../support/LoopVolume.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// "C:", the working folder, is the local disk of its letter: "local_disk_c".
constexpr int32_t kWorkingFolderDrive = 52;

class DriveMgrTest : public ::testing::Test {
protected:
    DriveMgrTest()
    {
        // The connection is made after the manager is built, so the counter starts at zero and
        // holds only what the test body's calls set off.
        QObject::connect(&manager, &TessarayDriveMgr::drivesChanged, [this] { ++rebuilds; });
    }
    TessarayDriveMgr manager;
    int rebuilds = 0;
};

TEST_F(DriveMgrTest, PositionZeroFailsWithoutARebuild)
{
    TYDriveInfo info;
    EXPECT_EQ(manager.getDriveInfoByPosition(0, info), TSY_E_FAIL);
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(DriveMgrTest, TheFirstLookupRebuildsTheListOnceAndFindsTheWorkingFolderAsALocalDisk)
{
    TYDriveInfo info;
    ASSERT_EQ(manager.getDriveInfoByPosition(kWorkingFolderDrive, info), TSY_OK);
    EXPECT_EQ(info.rootPath, "C:\\");
    EXPECT_GT(info.totalBytes, 0u);
    ASSERT_EQ(manager.getDriveInfoByPosition(kWorkingFolderDrive, info), TSY_OK);
    // Two lookups but one signal: the second is answered from the list that the first one built.
    EXPECT_EQ(rebuilds, 1);
}

// Only the low 32 bits of a position are its code.
TEST_F(DriveMgrTest, ThePositionCodeIsTheLow32Bits)
{
    TYDriveInfo info;
    // 0x500000000 has no bits set in its low half, so the sum still reads as 52. Alone it reads as
    // 0 and fails just as position zero does.
    EXPECT_EQ(manager.getDriveInfoByPosition(0x500000000ull + kWorkingFolderDrive, info), TSY_OK);
    EXPECT_EQ(manager.getDriveInfoByPosition(0x500000000ull, info), TSY_E_FAIL);
}

TEST_F(DriveMgrTest, AnEmptyBayIsNotFoundAndLeavesTheRecordUntouched)
{
    TYDriveInfo info;
    info.rootPath = "kept";
    // A code with no drive behind it has its own result, apart from the TSY_E_FAIL of position
    // zero.
    EXPECT_EQ(manager.getDriveInfoByPosition(30, info), TSY_E_DRIVE_NOT_FOUND);
    EXPECT_EQ(info.rootPath, "kept");
}

TEST_F(DriveMgrTest, ARebuildAnnouncesItselfAndTheLogHasOneBlockPerDrive)
{
    EXPECT_EQ(manager.rebuildDriveList(), TSY_S_DRIVES_REBUILT);
    EXPECT_EQ(rebuilds, 1);
    LogCapture log;
    manager.logDrives();
    EXPECT_NE(log.text().find("--------------------------------- Drive: C:\\ -----------------------"),
              std::string::npos);
}

TEST(DiskFreeSpaceTest, FiguresOfAFolderAndFailuresOfBadPaths)
{
    TempFolder folder;
    DiskSpace space;
    ASSERT_EQ(getDiskFreeSpace(folder.path(), space), TSY_OK);
    EXPECT_GT(space.totalBytes, 0u);
    EXPECT_LE(space.freeBytesToCaller, space.totalFreeBytes);
    EXPECT_EQ(getDiskFreeSpace(folder / "missing", space), TSY_E_DRIVE_NOT_FOUND);
    // The marker shows that the empty-path failure itself clears the total.
    space.totalBytes = 1;
    EXPECT_EQ(getDiskFreeSpace("", space), TSY_E_DRIVE_EMPTY_PATH);
    EXPECT_EQ(space.totalBytes, 0u);
}

// The free space is what a user can still write, as df gives it: the blocks an ext4 volume keeps
// for the superuser (half of them here) are not counted.
TEST(DiskFreeSpaceTest, TheFreeSpaceLeavesOutTheSuperusersReserve)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "volume");
    const LoopVolume volume(folder / "volume.img", folder / "volume", 64, 50);
    if (!volume.mounted())
        GTEST_SKIP() << "this machine does not let the test mount a loop device";
    DiskSpace space;
    ASSERT_EQ(getDiskFreeSpace(folder / "volume", space), TSY_OK);
    EXPECT_EQ(space.totalFreeBytes, volume.dfAvailable());
    EXPECT_EQ(space.freeBytesToCaller, space.totalFreeBytes);
    // With half the blocks reserved, the free part stays near half of the total. A figure that
    // counted the reserve would come close to the whole and break the 6/10 bound.
    EXPECT_LT(space.totalFreeBytes, space.totalBytes * 6 / 10);
}

TEST(DiskFreeSpaceTest, TheManagerAnswersForBoundDrivesOnly)
{
    TessarayDriveMgr manager;
    DiskSpace space;
    EXPECT_EQ(manager.getDriveFreeSpace("c:\\", space), TSY_OK);
    EXPECT_EQ(manager.getDriveFreeSpace("E:\\", space), TSY_E_DRIVE_NOT_FOUND);
    EXPECT_EQ(manager.getDriveFreeSpace("", space), TSY_E_DRIVE_EMPTY_PATH);
}

TEST(DriveMgrBindingTest, FoldersBoundInPrefsAreLocalDisksOfTheirLetters)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    std::filesystem::create_directories(folder / "media");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the manager is built.
    std::ofstream("prefs.ini") << "[prefs]\ndrive_e=" << (folder / "media") << "\ndrive_q=" << (folder / "gone")
                               << "\n";
    TessarayDriveMgr manager;
    const std::vector<TYDriveInfo> drives = manager.drives();
    ASSERT_EQ(drives.size(), 2u); // C: and E:; Q:'s folder is not there
    TYDriveInfo e;
    // E is two letters after C, and its position is two after 52.
    ASSERT_EQ(manager.getDriveInfoByPosition(54, e), TSY_OK); // "local_disk_e"
    EXPECT_EQ(e.rootPath, "E:\\");
    EXPECT_EQ(e.letter, 'e');
    EXPECT_GT(e.totalBytes, 0u);
    DiskSpace space;
    EXPECT_EQ(manager.getDriveFreeSpace("e:\\", space), TSY_OK);
    EXPECT_EQ(manager.getDriveFreeSpace("Q:\\", space), TSY_E_DRIVE_NOT_FOUND);
}

} // namespace
