/*
 * Runs the clip manager's check, eject, format and rescan actions and reads the outcome from the
 * log, the popups and the rows left in the database. The answers to eject and format come through
 * the event loop, so a test calls the action, waits in awaitPopup and only then compares. Drive E
 * holds one folder with one take, which makes a format's effect on the rows countable.
 */
#include "ClipManagerRig.h"

#include "../support/LogCapture.h"
#include "../support/Waiting.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class ClipManagerDrivesTest : public ::testing::Test, protected ClipManagerRig {
protected:
    ClipManagerDrivesTest()
    {
        // The rig starts with drive C current, which eject and format refuse, so E is made current
        // here.
        browser.driveId = driveE;
        const TYInt64 folderE = addFolder("\\clips\\", driveE);
        addTake(folderE, "take.mov");
    }
    // Runs the events until the popup of the drive manager's answer is there.
    std::string awaitPopup()
    {
        // If the wait ends without a popup, popupText() gives an empty string and the caller's
        // comparison fails too, with no null popup read.
        EXPECT_TRUE(spinUntil([&] {
            QCoreApplication::processEvents();
            return popups.popup() != nullptr;
        }));
        return popupText();
    }
    std::string rowsOfE()
    {
        const std::string drive = std::to_string(driveE);
        return sqlite("select count(*) from takes join paths on takes.path_id=paths.id where paths.drive_id=" + drive +
                      "; select count(*) from paths where drive_id=" + drive);
    }
};

TEST_F(ClipManagerDrivesTest, EjectAndCheckNameTheDrivesDeviceInTheCommandsTheyLog)
{
    QSignalSpy update(&manager, &ClipManager::updateRequested);
    LogCapture log;
    manager.checkDrive();
    manager.ejectDrive();
    EXPECT_EQ(awaitPopup(), "The drive can now be safely ejected");
    const std::string text = log.text();
    EXPECT_NE(text.find("Dry run, not started: fsck -n /dev/sdb1"), std::string::npos) << text;
    EXPECT_NE(text.find("Dry run, not started: eject /dev/sdb1"), std::string::npos) << text;
    EXPECT_EQ(update.count(), 1);
}

TEST_F(ClipManagerDrivesTest, AFormattedDriveLosesItsTakesAndFoldersInTheDatabase)
{
    LogCapture log;
    manager.formatDrive("exFAT");
    EXPECT_EQ(awaitPopup(), "The drive was formatted successfully");
    const std::string text = log.text();
    const std::string media = std::filesystem::canonical(folder / "media").string();
    EXPECT_NE(text.find("Dry run, not started: umount " + media), std::string::npos) << text;
    EXPECT_NE(text.find("Dry run, not started: mkfs -t exfat -L Media /dev/sdb1"), std::string::npos) << text;
    EXPECT_NE(text.find("Dry run, not started: mount /dev/sdb1 " + media), std::string::npos) << text;
    // Down from one take and two paths: the drive itself stays known with a single path row.
    EXPECT_EQ(rowsOfE(), "0\n1\n");
}

// The database forgets a drive's media only once they are gone: a format refused or failed keeps
// every row of the media still on the drive.
TEST_F(ClipManagerDrivesTest, AFormatThatDoesNotHappenKeepsTheDrivesRows)
{
    manager.formatDrive("no-such-fs");
    EXPECT_EQ(awaitPopup(), "Failed to format drive");
    EXPECT_EQ(rowsOfE(), "1\n2\n");
}

TEST_F(ClipManagerDrivesTest, ActionsWithoutACurrentDriveOrOnTheWorkingFolderAreRefused)
{
    for (const TYInt64 drive : {TYInt64(0), driveC}) {
        SCOPED_TRACE(drive);
        browser.driveId = drive;
        manager.ejectDrive();
        EXPECT_EQ(awaitPopup(), "The drive can not be ejected");
        // awaitPopup returns at once while an older popup is still open, so each is closed before
        // the next action.
        popups.popup()->close();
        manager.formatDrive("exFAT");
        EXPECT_EQ(awaitPopup(), "Failed to format drive");
        popups.popup()->close();
    }
    EXPECT_EQ(rowsOfE(), "1\n2\n");
}

TEST_F(ClipManagerDrivesTest, AHardwareRescanRebuildsTheDriveList)
{
    QSignalSpy changed(&driveList, &TessarayDriveMgr::drivesChanged);
    manager.scanForHardwareChanges();
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
