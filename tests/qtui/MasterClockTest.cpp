// The master timecode device as the UI manager drives it: opened with the automation settings'
// modes, offered from the device's capabilities, its generator switched on, re-opened on a change.

#include "../support/TempFolder.h"
#include "GuiTestSupport.h"

#include "qtui/UIManager.h"
#include "settings/SharedAutomationInfo.h"
#include "videoio/TessarayTimecodeDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A device with the given capabilities that logs what is asked of it.
class ScriptedClockDevice : public TessarayTimecodeDevice {
public:
    explicit ScriptedClockDevice(int32_t capabilities) : m_capabilities(capabilities) {}
    TessarayResult open(const TimecodeDeviceConfig& config) override
    {
        calls.push_back("open " + std::to_string(config.mode) + "/" + std::to_string(config.genMode));
        m_open = config.mode != 0;
        return m_open ? TSY_OK : TSY_E_FAIL;
    }
    void close() override
    {
        calls.push_back("close");
        m_open = false;
    }
    TessarayTimecodeValue read() override { return {}; }
    int32_t getCapabilities() const override { return m_capabilities; }
    bool isOpen() const override { return m_open; }
    TessarayResult startGenerator() override
    {
        calls.push_back("start");
        return TSY_OK;
    }

    std::vector<std::string> calls;

private:
    int32_t m_capabilities;
    bool m_open = false;
};

using Calls = std::vector<std::string>;

TEST(MasterClockTest, TheDeviceOpensInTheFirstOfferedModesAndReopensOnAChange)
{
    guiApp();
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    UIManager ui;
    SharedAutomationInfo& automation = *ui.sharedAutomationInfo();
    auto device = std::make_shared<ScriptedClockDevice>(0x37);
    ui.setTimecodeDevice(device);
    EXPECT_EQ(automation.masterClockDeviceModes(),
              (MasterClockDeviceModeList{MasterClockLtcReader, MasterClockLtcGenerator, MasterClockIrigReader}));
    EXPECT_EQ(automation.masterClockGenModes(), MasterClockGenModeList{MasterClockExtJamSync});
    EXPECT_EQ(device->calls, (Calls{"open 1/1", "start"}));

    device->calls.clear();
    automation.setMasterClockDeviceMode(MasterClockLtcGenerator);
    EXPECT_EQ(device->calls, (Calls{"close", "open 2/1", "start"}));

    // A device that is not open stays closed when a mode changes.
    device->close();
    device->calls.clear();
    automation.setMasterClockDeviceMode(MasterClockIrigReader);
    EXPECT_TRUE(device->calls.empty());
}

TEST(MasterClockTest, AReaderOnlyDeviceOffersTheReaderAndNoGeneratorMode)
{
    guiApp();
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    UIManager ui;
    auto device = std::make_shared<ScriptedClockDevice>(0x01);
    ui.setTimecodeDevice(device);
    EXPECT_EQ(ui.sharedAutomationInfo()->masterClockDeviceModes(), MasterClockDeviceModeList{MasterClockLtcReader});
    EXPECT_TRUE(ui.sharedAutomationInfo()->masterClockGenModes().empty());
    EXPECT_EQ(device->calls, (Calls{"open 1/0", "start"}));
}

} // namespace
