#include "settings/SharedAutomationInfo.h"

#include "utils/Prefs.h"
#include "utils/SystemTime.h"

#include "../support/QtApplication.h"
#include "../support/TempFolder.h"
#include "QtFaceCheck.h"

#include <gtest/gtest.h>

namespace {

class SharedAutomationInfoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureQtApplication();
        registerAutomationMetaTypes();
    }

    // The two keys as an outside INI reader sees them ("None" when absent).
    static std::string modesInPrefsIni()
    {
        int status = -1;
        return runTool("python3 -c \"import configparser\n"
                       "c = configparser.ConfigParser(interpolation=None)\n"
                       "c.read('prefs.ini', encoding='utf-8')\n"
                       "p = c['prefs'] if c.has_section('prefs') else {}\n"
                       "print(p.get('master_clock_mode'), p.get('master_clock_gen_mode'))\"",
                       &status);
    }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
};

} // namespace

TEST_F(SharedAutomationInfoTest, EveryPropertyReadsWritesAndNotifiesOnChangeOnly)
{
    SharedAutomationInfo shared;
    expectQtFace(shared, {
                             {"masterClockDeviceModes", "masterClockDeviceModesChanged", {}},
                             {"masterClockDeviceMode", "masterClockDeviceModeChanged",
                              QVariant::fromValue(MasterClockIrigReader)},
                             {"masterClockGenModes", "masterClockGenModesChanged", {}},
                             {"masterClockGenMode", "masterClockGenModeChanged", QVariant::fromValue(MasterClockPreset)},
                             {"masterClockPresetEnabled", "masterClockPresetChanged", true},
                             {"masterClockPreset", "masterClockPresetChanged", QStringLiteral("01:00:00:00")},
                         });
}

TEST_F(SharedAutomationInfoTest, TheModesLiveInPrefsIniAndFollowWhatTheBoardOffers)
{
    {
        SharedAutomationInfo shared;
        EXPECT_EQ(shared.masterClockDeviceMode(), MasterClockNoDeviceMode);
        EXPECT_EQ(shared.masterClockGenMode(), MasterClockNoGenMode);
        EXPECT_EQ(modesInPrefsIni(), "None None\n");
        // A board offering an LTC reader and an LTC generator.
        shared.setMasterClockDeviceModes({MasterClockLtcReader, MasterClockLtcGenerator});
        EXPECT_EQ(shared.masterClockDeviceMode(), MasterClockLtcReader);
        shared.setMasterClockGenModes({MasterClockExtJamSync, MasterClockPreset});
        EXPECT_EQ(modesInPrefsIni(), "1 1\n");
    }

    const struct {
        int stored;
        MasterClockDeviceModeList offered;
        MasterClockDeviceMode after;
    } cases[] = {
        {4, {MasterClockLtcReader, MasterClockIrigReader, MasterClockLtcGenerator, MasterClockIrigGenerator},
         MasterClockIrigGenerator},
        {4, {MasterClockLtcReader}, MasterClockLtcReader},
        {2, {}, MasterClockLtcGenerator}, // no board: the list is never installed
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.stored);
        writePrefsInt("master_clock_mode", row.stored);
        SharedAutomationInfo shared;
        EXPECT_EQ(shared.masterClockDeviceMode(), MasterClockDeviceMode(row.stored));
        if (!row.offered.empty())
            shared.setMasterClockDeviceModes(row.offered);
        EXPECT_EQ(shared.masterClockDeviceMode(), row.after);
    }

    // An empty list after a board's list leaves no mode.
    SharedAutomationInfo shared;
    shared.setMasterClockDeviceModes({MasterClockIrigReader});
    QSignalSpy lists(&shared, &SharedAutomationInfo::masterClockDeviceModesChanged);
    shared.setMasterClockDeviceModes({MasterClockIrigReader});
    EXPECT_EQ(lists.count(), 0);
    shared.setMasterClockDeviceModes({});
    EXPECT_EQ(shared.masterClockDeviceMode(), MasterClockNoDeviceMode);
    EXPECT_EQ(modesInPrefsIni(), "0 1\n");
}

TEST_F(SharedAutomationInfoTest, ThePresetComesFromTextOrFromTheClock)
{
    SharedAutomationInfo shared;
    QSignalSpy changes(&shared, &SharedAutomationInfo::masterClockPresetChanged);
    shared.setMasterClockPresetText("01:00:00:00");
    shared.setMasterClockPresetText("01:00:00:00");
    EXPECT_EQ(changes.count(), 1);

    SystemTime time;
    time.hour = 10;
    time.minute = 20;
    time.second = 30;
    time.milliseconds = 500;
    const struct {
        bool drop;
        int fps;
        const char* preset;
    } cases[] = {
        {true, 6, "10:20:30;29"},  // 59.94 progressive: base 60 keeps the drop flag
        {true, 2, "10:20:30:12"},  // 25: no drop frame
        {false, 3, "10:20:30:14"}, // 29.97
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.preset);
        shared.setMasterClockPresetText("00:00:00:00");
        shared.setMasterClockPresetFromTime(time, row.drop, row.fps, false);
        EXPECT_EQ(shared.masterClockPreset(), row.preset);
    }
}
