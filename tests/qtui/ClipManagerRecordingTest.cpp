/*
 * Follows recorded takes into the clip manager: the browser is led to each one, the master take is
 * played, and the folder set for recording can become the current one. The first fixture collects
 * the names sent to playback. The second adds a capture unit with project settings, from which the
 * manager works out the folder. The fake browser's list of calls shows which steps were taken and
 * in what order.
 */
#include "CaptureUnitHostStub.h"
#include "ClipManagerRig.h"
#include "GuiTestSupport.h"

#include "qtui/ui/record/CaptureUnit.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ClipManagerRecordingTest : public ::testing::Test, protected ClipManagerRig {
protected:
    ClipManagerRecordingTest()
    {
        // Keeps the first name of each list, so the signal has to carry at least one.
        QObject::connect(&manager, &ClipManager::takeListSelected,
                         [this](const std::vector<TYDbTakeInfo>&, const std::vector<std::string>& names) {
                             played.push_back(names.front());
                         });
    }
    QStringList lastRecorded()
    {
        QStringList names;
        manager.getLastRecordedTakes(names);
        return names;
    }
    std::vector<std::string> played;
};

TEST_F(ClipManagerRecordingTest, RecordedTakesAreListedUntilTheNextStartAndTheMasterTakeIsPlayed)
{
    const TYInt64 folderE = addFolder("\\News\\", driveE);
    const TYDbTakeInfo proxy = addTake(folderE, "take_proxy.mov");
    const TYDbTakeInfo master = addTake(folderE, "take.mov");
    // No take has this id, so the browser is left alone even though the master flag is set.
    manager.addRecordedTake(999, true);
    EXPECT_TRUE(browser.calls.empty());

    manager.addRecordedTake(proxy.id, false);
    // The finish does not clear the list: the master take added after it joins the proxy, and both
    // stay until onRecordStarted.
    manager.onRecordFinished("01:00:00:00");
    manager.addRecordedTake(master.id, true);
    const std::string e = std::to_string(driveE);
    const std::string f = std::to_string(folderE);
    EXPECT_EQ(browser.calls, (std::vector<std::string>{"selectDrive " + e, "setCurrentPath " + f, "onTakeAdded take_proxy.mov",
                                                       "selectDrive " + e, "setCurrentPath " + f, "onTakeAdded take.mov",
                                                       "selectOnlyTake " + std::to_string(master.id)}));
    EXPECT_EQ(played, (std::vector<std::string>{"E:\\News\\take.mov"}));
    EXPECT_EQ(lastRecorded(), QStringList({"E:\\News\\take_proxy.mov", "E:\\News\\take.mov"}));

    manager.onRecordStarted();
    EXPECT_TRUE(lastRecorded().isEmpty());
}

// The primary recording folder of the channel's first encoder is made current when the page
// opens, until the operator has sent takes to playback.
class ClipManagerRecordingFolderTest : public ClipManagerRecordingTest {
protected:
    ClipManagerRecordingFolderTest()
    {
        guiApp();
        around.host.project.encode(0)->setEncoderName("M1");
        around.host.project.channel(0)->setInputName(std::string("Cam1"));
        // Position 3 is drive E in the rig's attached drives; position 0 is C.
        drives().setActivePrimaryDrivePos(3);
        manager.setRecordingUnit([this] { return &unit; });
    }
    DriveAssignmentSettings& drives() { return *around.host.project.channel(0)->driveAssignments(0); }

    // Members are built in the order they are declared, so the comma expression fills the name
    // tables before the two members below are constructed.
    bool namesReady = (initEnumNameTables(), true);
    CaptureUnitSurroundings around;
    // Holds pointers into the surroundings, so it is declared after them and destroyed before
    // them.
    CaptureUnit unit{around.engine.get(), 0, &around.host, nullptr};
};

TEST_F(ClipManagerRecordingFolderTest, TheExpandedPrimaryFolderOnThePrimaryDriveBecomesCurrent)
{
    const TYInt64 templated = addFolder("\\News\\Cam1\\M1\\", driveE);
    const TYInt64 overridden = addFolder("\\Shoots\\News\\", driveE);
    manager.selectRecordingFolder();
    EXPECT_EQ(browser.driveId, driveE);
    EXPECT_EQ(browser.pathId, templated);

    drives().setPrimaryPathAndOverride("E:\\Shoots\\%P\\ ");
    manager.selectRecordingFolder();
    EXPECT_EQ(browser.pathId, overridden);

    addTake(overridden, "take.mov");
    browser.selected = browser.allTakes();
    ASSERT_TRUE(manager.playSelectedTakes());
    // With the current folder cleared, a further selection would have to call the browser; once
    // takes were played, none comes.
    browser.pathId = 0;
    browser.calls.clear();
    manager.selectRecordingFolder();
    EXPECT_TRUE(browser.calls.empty());
}

} // namespace
