#include "system/TessarayAudio.h"

#include "../support/LogCapture.h"
#include "base/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(PaErrorToResultTest, PortAudioCodesMapIntoTheAudioRangeAndOthersFail)
{
    struct Row {
        int paError;
        TessarayResult expected;
    };
    for (const Row& row : {Row{-10000, tsyCode(0xE0008850)}, Row{-9992, tsyCode(0xE0008858)},
                           Row{-9972, tsyCode(0xE000886C)}, Row{-10001, TSY_E_FAIL}, Row{-9971, TSY_E_FAIL},
                           Row{-1, TSY_E_FAIL}})
        EXPECT_EQ(paErrorToResult(row.paError), row.expected) << row.paError;
}

// PortAudio initialises without a sound card; the tests only ask for what no machine has.
class AudioTest : public ::testing::Test {
protected:
    void TearDown() override { overrideLogicalProcessorCount(0); }
    TessarayAudio engine;
};

TEST_F(AudioTest, AnUnknownDeviceIsNotFoundAndLeavesTheEngineClosed)
{
    LogCapture log;
    EXPECT_EQ(engine.openDevice(kDefaultAudioHostApi, "No such sound device"), TSY_E_FAIL);
    EXPECT_NE(log.text().find("Desired Device not found."), std::string::npos);
    EXPECT_FALSE(engine.isOpen());
}

TEST_F(AudioTest, AnUnknownHostApiIsNotFound)
{
    LogCapture log;
    EXPECT_EQ(engine.openDevice("No such host API", kDefaultAudioDevice), TSY_E_FAIL);
    EXPECT_NE(log.text().find("Desired Device not found."), std::string::npos);
}

TEST_F(AudioTest, WdmKsIsRefusedOnVlAndVjMachines)
{
    overrideLogicalProcessorCount(24);
    LogCapture log;
    EXPECT_EQ(engine.openDevice("Windows WDM-KS", "Speakers"), TSY_E_FAIL);
    EXPECT_NE(log.text().find("WDM-KS API not supported on VL or VJ."), std::string::npos);
}

TEST_F(AudioTest, AHostApiIndexOutOfRangeListsNothing)
{
    std::vector<AudioDeviceRecord> devices(1);
    EXPECT_EQ(engine.getDevices(-1, devices), TSY_E_FAIL);
    EXPECT_TRUE(devices.empty());
    std::vector<AudioHostApi> apis;
    ASSERT_EQ(engine.getHostApis(apis), TSY_OK);
    EXPECT_EQ(engine.getDevices(1000, devices), TSY_E_FAIL);
}

TEST_F(AudioTest, EveryListedHostApiHasItsOwnIndex)
{
    std::vector<AudioHostApi> apis;
    ASSERT_EQ(engine.getHostApis(apis), TSY_OK);
    for (const AudioHostApi& api : apis) {
        std::vector<AudioDeviceRecord> devices;
        EXPECT_EQ(engine.getDevices(api.index, devices), TSY_OK) << api.name;
        for (const AudioDeviceRecord& device : devices) {
            EXPECT_EQ(device.hostApiName, api.name);
            EXPECT_GE(device.outputChannels, 2);
        }
    }
}

// The system's two engines share one initialisation of PortAudio.
TEST(AudioSessionTest, EnginesAliveTogetherInitialisePortAudioOnce)
{
    LogCapture log;
    {
        TessarayAudio channel;
        TessarayAudio headphones;
    }
    const std::string text = log.text();
    const size_t first = text.find("Initialized PortAudio");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("Initialized PortAudio", first + 1), std::string::npos);
}

// PortAudio's start opens every ALSA and JACK host and device it can think of; on a machine
// without a sound card or a JACK server, the libraries' own lines of what they did not find
// go nowhere.
TEST(AudioSessionTest, TheStartsProbeOfTheSoundLibrariesWritesNothingOfItsOwn)
{
    LogCapture log;
    {
        TessarayAudio engine;
    }
    const std::string text = log.text();
    for (const char* noise : {"ALSA lib ", "jack server", "JackShm", "Cannot connect to server"})
        EXPECT_EQ(text.find(noise), std::string::npos) << noise << "\n" << text;
}

} // namespace
