#include "system/DriveOperations.h"

#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"
#include "system/TessarayDriveMgr.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Lists the drives it is given, as the manager would after a rebuild.
class ListedDrives : public TessarayDriveMgr {
public:
    std::vector<TYDriveInfo> drives() override { return listed; }
    std::vector<TYDriveInfo> listed;
};

TYDriveInfo drive(const char* rootPath, const char* label)
{
    TYDriveInfo info;
    info.rootPath = rootPath;
    info.label = label;
    return info;
}

// "E:" is the volume /dev/sdb1 with the label "Media"; "F:" a plain folder on the root volume;
// "G:" a second mount of the root's device; "C:" the working folder. No tool runs unless a test
// turns the dry-run switch off.
class DriveOperationsTest : public ::testing::Test {
protected:
    DriveOperationsTest() : scope(work.path())
    {
        ensureQtApplication();
        for (const char* name : {"media", "plain", "again"})
            fs::create_directory(work / name);
        std::ofstream(work / "mountinfo") << "22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
                                          << "40 22 8:17 / " << canonical("media") << " rw - ext4 /dev/sdb1 rw\n"
                                          << "41 22 8:1 /x " << canonical("again") << " rw - ext4 /dev/sda1 rw\n";
        writePrefs("true", "");
        manager.listed = {drive("C:\\", ""), drive("E:\\", "Media"), drive("F:\\", ""), drive("G:\\", "")};
        for (auto signal : {&TessarayDriveMgr::driveEjected, &TessarayDriveMgr::driveEjectFailed,
                            &TessarayDriveMgr::driveFormatted, &TessarayDriveMgr::driveFormatFailed,
                            &TessarayDriveMgr::drivesChanged})
            QObject::connect(&manager, signal, [this, signal] { seen.push_back(signal); });
    }
    std::string canonical(const char* name) { return fs::canonical(work / name).string(); }
    void writePrefs(const char* dryRun, const std::string& hotswapTool)
    {
        std::ofstream(work / "prefs.ini") << "[prefs]\nsystem_dry_run=" << dryRun << "\nhotswap_tool=" << hotswapTool
                                          << "\ndrive_e=" << work / "media" << "\ndrive_f=" << work / "plain"
                                          << "\ndrive_g=" << work / "again" << "\n";
    }
    // The signals seen once `count` have arrived.
    std::vector<void (TessarayDriveMgr::*)()> awaitSignals(size_t count)
    {
        EXPECT_TRUE(spinUntil([&] {
            QCoreApplication::processEvents();
            return seen.size() >= count;
        }));
        return seen;
    }

    TempFolder work;
    WorkingFolderScope scope;
    ListedDrives manager;
    DriveOperations operations{manager, work / "mountinfo"};
    std::vector<void (TessarayDriveMgr::*)()> seen;
};

TEST_F(DriveOperationsTest, AFormatUnmountsMakesTheFileSystemWithTheOldLabelAndMountsAgain)
{
    const struct {
        const char* fileSystem;
        const char* mkfs;
    } cases[] = {
        {"ext4", "mkfs -t ext4 -L Media /dev/sdb1"},
        {"exFAT", "mkfs -t exfat -L Media /dev/sdb1"},
        {"vfat", "mkfs -t vfat -n Media /dev/sdb1"},
        {"NTFS", "mkfs -t ntfs -Q -L Media /dev/sdb1"},
    };
    for (const auto& c : cases) {
        seen.clear();
        LogCapture log;
        ASSERT_EQ(operations.formatDrive("E:", c.fileSystem), TSY_OK);
        EXPECT_EQ(awaitSignals(2), (std::vector{&TessarayDriveMgr::drivesChanged, &TessarayDriveMgr::driveFormatted}));
        const std::string text = log.text();
        const std::string media = canonical("media");
        const size_t umount = text.find("Dry run, not started: umount " + media);
        const size_t mkfs = text.find(std::string("Dry run, not started: ") + c.mkfs);
        const size_t mount = text.find("Dry run, not started: mount /dev/sdb1 " + media);
        EXPECT_LT(umount, mkfs) << c.fileSystem;
        EXPECT_LT(mkfs, mount) << c.fileSystem;
        EXPECT_NE(mount, std::string::npos) << c.fileSystem;
    }
}

TEST_F(DriveOperationsTest, EjectAndCheckRunOnTheDrivesDevice)
{
    LogCapture log;
    ASSERT_EQ(operations.ejectDrive("e:"), TSY_OK);
    ASSERT_EQ(operations.checkDrive("E:\\"), TSY_OK);
    EXPECT_EQ(awaitSignals(1), std::vector{&TessarayDriveMgr::driveEjected});
    const std::string text = log.text();
    EXPECT_NE(text.find("Dry run, not started: eject /dev/sdb1"), std::string::npos);
    EXPECT_NE(text.find("Dry run, not started: fsck -n /dev/sdb1"), std::string::npos);
}

// Nothing is run for the system drive, a letter that is not a listed volume of its own, or a
// file system the format does not offer.
TEST_F(DriveOperationsTest, SystemAndUnknownDrivesAreRefused)
{
    const struct {
        const char* drive;
        const char* fileSystem;
    } cases[] = {{"C:", "ext4"}, {"F:", "ext4"}, {"G:", "ext4"}, {"X:", "ext4"}, {"", "ext4"}, {"E:", "../x"}};
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(operations.formatDrive(c.drive, c.fileSystem), TSY_E_FAIL) << c.drive;
        if (std::string(c.fileSystem) == "ext4") {
            EXPECT_EQ(operations.ejectDrive(c.drive), TSY_E_FAIL) << c.drive;
            EXPECT_EQ(operations.checkDrive(c.drive), TSY_E_FAIL) << c.drive;
        }
        const std::string text = log.text();
        EXPECT_NE(text.find("refused"), std::string::npos) << c.drive;
        EXPECT_EQ(text.find("Dry run"), std::string::npos) << c.drive;
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.empty());
}

// Outside a dry run the tool's exit decides; a tool that cannot start is a failure too, and a
// tool never waits for input that cannot come.
TEST_F(DriveOperationsTest, AnEjectToolThatFailsOrCannotStartReportsTheFailure)
{
    const struct {
        const char* tool;
        void (TessarayDriveMgr::*signal)();
    } cases[] = {
        {"true", &TessarayDriveMgr::driveEjected},
        {"false", &TessarayDriveMgr::driveEjectFailed},
        {"/nonexistent/hotswap", &TessarayDriveMgr::driveEjectFailed},
        // Reads its input before it runs the device as a command: its input must end.
        {"xargs", &TessarayDriveMgr::driveEjectFailed},
    };
    for (const auto& c : cases) {
        seen.clear();
        writePrefs("false", c.tool);
        ASSERT_EQ(operations.ejectDrive("E:"), TSY_OK);
        EXPECT_EQ(awaitSignals(1), std::vector{c.signal}) << c.tool;
    }
}

// X: has a bay but no folder; the network drive N: has neither and is never asked.
TEST_F(DriveOperationsTest, FlushingAllDrivesSkipsNetworkDrivesAndReportsTheLastFailure)
{
    manager.listed = {drive("X:\\", ""), drive("E:\\", "Media"), drive("N:\\", ""), drive("G:\\", "")};
    manager.listed[0].position.position = 51;
    manager.listed[1].position.position = 52;
    manager.listed[2].position.position = 53;
    manager.listed[2].flags = 0x10;
    LogCapture log;
    EXPECT_EQ(operations.flushDrives(0), TSY_E_FAIL);
    EXPECT_EQ(operations.flushDrives(52), TSY_OK);
    EXPECT_EQ(operations.flushDrives(51), TSY_E_FAIL);
    EXPECT_EQ(operations.flushDrives(60), TSY_E_DRIVE_NOT_FOUND);
    const std::string text = log.text();
    EXPECT_NE(text.find("Unable to open drive for flushing: X:\\"), std::string::npos);
    EXPECT_NE(text.find("Drive flushed: " + (work / "media")), std::string::npos);
    EXPECT_EQ(text.find("N:"), std::string::npos);
    EXPECT_EQ(text.find(work / "again"), std::string::npos);
}

TEST_F(DriveOperationsTest, FlushWritesABoundDriveAndRefusesAnUnboundOne)
{
    LogCapture log;
    EXPECT_EQ(operations.flushDrive('e'), TSY_OK);
    EXPECT_EQ(operations.flushDrive('x'), TSY_E_FAIL);
    const std::string text = log.text();
    EXPECT_NE(text.find("Drive flushed: "), std::string::npos);
    EXPECT_NE(text.find("Unable to open drive for flushing: X:\\"), std::string::npos);
}

} // namespace
