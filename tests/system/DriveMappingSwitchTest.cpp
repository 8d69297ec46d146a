// The drive manager's switches that apply to one machine kind only, chosen by the logical
// processor count (overridden here, so that no result depends on the machine running the test).
#include "base/SystemInfo.h"
#include "system/TessarayDriveMgr.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "utils/Prefs.h"

#include <gtest/gtest.h>

#include <QSettings>

namespace {

// A manager on an empty machine, in a fresh working folder; the machine's own processor count
// comes back at the end.
class DriveMappingSwitchTest : public ::testing::Test {
protected:
    ~DriveMappingSwitchTest() override { overrideLogicalProcessorCount(0); }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    TessarayDriveMgr manager{DriveSources{folder / "mountinfo", folder / "sys", {}}};
};

TEST_F(DriveMappingSwitchTest, TheOldBayMappingIsStoredAndAnnouncedOnTheLargeChassisOnly)
{
    std::string heard;
    QObject::connect(&manager, &TessarayDriveMgr::driveMappingChanged, [&heard] { heard += "mapping "; });
    QObject::connect(&manager, &TessarayDriveMgr::drivesChanged, [&heard] { heard += "drives "; });
    for (int count : {8, 12, 24, 32, 40, 48, 64}) {
        SCOPED_TRACE(count);
        const bool applies = count == 24 || count == 32 || count == 40 || count == 48;
        openPrefsIni()->clear();
        heard.clear();
        overrideLogicalProcessorCount(count);
        manager.setOldVjDriveMapping(true);
        EXPECT_EQ(manager.isOldVjDriveMapping(), applies);
        EXPECT_EQ(openPrefsIni()->contains("prefs/oldVjDriveMapping"), applies);
        EXPECT_EQ(heard, applies ? "mapping drives " : "");
        manager.setOldVjDriveMapping(false);
        EXPECT_FALSE(manager.isOldVjDriveMapping());
    }
}

TEST_F(DriveMappingSwitchTest, TheSataTargetIdModeIsKeptAndLoggedOnTheEightProcessorMachineOnly)
{
    for (int count : {8, 4, 24}) {
        SCOPED_TRACE(count);
        const bool applies = count == 8;
        overrideLogicalProcessorCount(count);
        LogCapture log;
        manager.setSataTargetIdMode(true);
        EXPECT_EQ(manager.sataTargetIdMode(), applies);
        manager.setSataTargetIdMode(false);
        EXPECT_FALSE(manager.sataTargetIdMode());
        const std::string text = log.text();
        const size_t byTarget = text.find("Using SATA targetId for drives (ata_sata = 1)");
        const size_t byPort = text.find("Using SATA path/portId for drives (ata_sata = 0)");
        EXPECT_EQ(byTarget != std::string::npos, applies);
        EXPECT_EQ(byPort != std::string::npos, applies);
        if (applies) {
            EXPECT_LT(byTarget, byPort);
        }
    }
}

} // namespace
