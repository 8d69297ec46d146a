// The UI manager's bindings to the machine: the system object, routing, the timecode board and
// deck control.

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "GuiTestSupport.h"

#include "deckctrl/TessarayDeckCtrlSystem.h"
#include "qtui/UIManager.h"
#include "system/TessarayDriveMgr.h"
#include "system/TessaraySystem.h"
#include "system/TessarayTimecodeHw.h"
#include "utils/MediaCodes.h"
#include "videoio/VideoIOManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A timecode device that only remembers how it was opened.
class RecordingTimecodeDevice : public TessarayTimecodeDevice {
public:
    explicit RecordingTimecodeDevice(TessarayResult openResult = TSY_OK) : m_openResult(openResult) {}
    TessarayResult open(const TimecodeDeviceConfig& config) override
    {
        opened.push_back(config);
        return m_openResult;
    }
    void close() override {}
    TessarayTimecodeValue read() override { return {}; }

    std::vector<TimecodeDeviceConfig> opened;

private:
    const TessarayResult m_openResult;
};

// A board driver whose pool holds `count` devices and which says when it is deleted.
class FakeTimecodeHw : public TessarayTimecodeHw {
public:
    FakeTimecodeHw(size_t count, bool& deleted) : m_deleted(deleted)
    {
        for (size_t i = 0; i < count; ++i)
            addDevice(std::make_shared<RecordingTimecodeDevice>());
    }
    ~FakeTimecodeHw() override { m_deleted = true; }
    int getType() const override { return 0; }
    TessarayResult init() override { return TSY_OK; }
    void shutdown() override {}

private:
    bool& m_deleted;
};

TEST(UIManagerBindingsTest, AttachSystemBindsTheClipDatabaseItsDriveTableAndMakesThePreferences)
{
    guiApp();
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    VideoIOManager devices;
    TessaraySystem system(devices);
    UIManager ui;
    EXPECT_EQ(ui.preferences(), nullptr);
    EXPECT_EQ(ui.driveDB(), nullptr);

    ASSERT_EQ(system.init(), TSY_OK);
    ui.attachSystem(system);
    EXPECT_EQ(ui.driveDB(), &system.getDriveDB());
    ASSERT_NE(ui.preferences(), nullptr);
    EXPECT_EQ(ui.preferences()->parent(), &ui);
    EXPECT_EQ(ui.property("preferences").value<PreferencesManager*>(), ui.preferences());

    // The working folder's drive becomes a row of the drive table once the list is built, so
    // that a take recorded to it finds its drive.
    system.getDriveMgr().rebuildDriveList();
    EXPECT_GT(system.getDriveDB().getDriveId('c'), 0);
}

// A new project's automation offers board timecode only when the system holds an LTC board, and
// the trigger timer only with a pool of timecode devices.
TEST(UIManagerBindingsTest, TheAutomationHostSaysWhatTheMachineHas)
{
    guiApp();
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    bool poolDeleted = false;
    bool boardDeleted = false;
    VideoIOManager devices;
    TessaraySystem system(devices);
    UIManager ui;
    ASSERT_NE(ui.sharedAutomationInfo(), nullptr);
    EXPECT_EQ(ui.sharedAutomationInfo()->parent(), &ui);
    EXPECT_EQ(ui.property("sharedAutomationInfo").value<SharedAutomationInfo*>(), ui.sharedAutomationInfo());
    AutomationHost host = ui.automationHost();
    EXPECT_EQ(host.shared, ui.sharedAutomationInfo());
    EXPECT_FALSE(host.ltcBoardAvailable || host.timecodeDevicePoolAvailable);

    ui.attachSystem(system);
    ui.setTimecodeHw(std::make_unique<FakeTimecodeHw>(1, poolDeleted));
    host = ui.automationHost();
    EXPECT_FALSE(host.ltcBoardAvailable);
    EXPECT_TRUE(host.timecodeDevicePoolAvailable);
    system.addTimecodeHw(std::make_shared<FakeTimecodeHw>(1, boardDeleted));
    EXPECT_TRUE(ui.automationHost().ltcBoardAvailable);
}

TEST(UIManagerBindingsTest, SetUseRoutingAnnouncesEveryCall)
{
    guiApp();
    UIManager ui;
    QSignalSpy changed(&ui, &UIManager::useRoutingChanged);
    for (bool use : {false, true, true}) {
        ui.setUseRouting(use);
        EXPECT_EQ(ui.useRouting(), use);
    }
    EXPECT_EQ(changed.count(), 3);
}

// A device that does not open is reported and still kept: the channels share it all the same.
TEST(UIManagerBindingsTest, TheMasterTimecodeDeviceOpensOnTheMasterClockBase)
{
    guiApp();
    UIManager ui;
    for (TessarayResult openResult : {TSY_OK, TSY_E_FAIL}) {
        SCOPED_TRACE(openResult);
        auto device = std::make_shared<RecordingTimecodeDevice>(openResult);
        LogCapture log;
        ui.setTimecodeDevice(device);
        EXPECT_EQ(ui.timecodeDevice(), device);
        ASSERT_EQ(device->opened.size(), 1u);
        EXPECT_EQ(device->opened[0].rate, TsyRate::Fps59_94);
        EXPECT_TRUE(device->opened[0].interlaced);
        EXPECT_EQ(device->opened[0].mode, 0);
        EXPECT_EQ(log.text().find("the master timecode device did not open (0xe0008000)") != std::string::npos,
                  openResult != TSY_OK);
    }
    ui.setTimecodeDevice(nullptr);
    EXPECT_EQ(ui.timecodeDevice(), nullptr);
}

TEST(UIManagerBindingsTest, ChannelDevicesComeFromThePoolOnceEachAndThePoolDiesWithTheManager)
{
    guiApp();
    bool poolDeleted = false;
    {
        UIManager ui;
        EXPECT_EQ(ui.acquireTimecodeDevice(0), nullptr); // no pool handed over
        ui.setTimecodeHw(std::make_unique<FakeTimecodeHw>(2, poolDeleted));
        struct Case {
            size_t index;
            bool found;
        };
        const Case cases[] = {{0, true}, {0, false}, {1, true}, {2, false}, {size_t(1) << 32, false}};
        for (const Case& c : cases)
            EXPECT_EQ(ui.acquireTimecodeDevice(c.index) != nullptr, c.found) << c.index;
        EXPECT_FALSE(poolDeleted);
    }
    EXPECT_TRUE(poolDeleted);
}

TEST(UIManagerBindingsTest, SetDeckCtrlSystemKeepsTheSystemAndSaysWhetherThereIsOne)
{
    guiApp();
    UIManager ui;
    EXPECT_FALSE(ui.setDeckCtrlSystem(nullptr));
    EXPECT_EQ(ui.deckCtrlSystem(), nullptr);
    auto deckCtrl = std::make_shared<TessarayDeckCtrlSystem>(nullptr, 1, 0);
    EXPECT_TRUE(ui.setDeckCtrlSystem(deckCtrl));
    EXPECT_EQ(ui.deckCtrlSystem(), deckCtrl);
}

} // namespace
