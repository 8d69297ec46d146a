/*
 * Follows the system object from construction through init to cleanup and destruction.
 * Construction already provides the thread pool, the audio engines and the analog audio registry;
 * init adds the database and the symbol font. The font and the registry are reached through free
 * functions, so the tests check that these return null again once the system has let go of them.
 */
#include "system/TessaraySystem.h"

#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"
#include "filter/MemorySymbols.h"
#include "system/TessarayAdrienneLTCHw.h"
#include "system/TessarayAudio.h"
#include "utils/AnalogAudio.h"
#include "videoio/VideoIOManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class SystemTest : public ::testing::Test {
protected:
    void SetUp() override { ensureQtApplication(); }
    TempFolder folder;
    // Declared in the fixture, so it outlives the systems that the test bodies build on it.
    VideoIOManager devices;
};

TEST_F(SystemTest, InitOpensTheDatabaseAndLoadsTheFont)
{
    TessaraySystem system(devices);
    LogCapture log;
    ASSERT_EQ(system.init(folder / "tessaray.db"), TSY_OK);
    EXPECT_NE(log.text().find("DB opened successfully"), std::string::npos);
    EXPECT_TRUE(system.getDriveDB().isOpen());
    EXPECT_NE(memorySymbols(), nullptr);
    system.cleanup();
    EXPECT_FALSE(system.getDriveDB().isOpen());
    EXPECT_EQ(memorySymbols(), nullptr);
}

// A database that cannot be opened fails init before anything else is touched.
TEST_F(SystemTest, AnUnopenableDatabaseFailsInitBeforeTheFont)
{
    // A folder with the database's name makes the open fail whatever rights the test runs with.
    std::filesystem::create_directory(folder / "tessaray.db");
    TessaraySystem system(devices);
    LogCapture log;
    EXPECT_EQ(system.init(folder / "tessaray.db"), TSY_E_FAIL);
    EXPECT_EQ(log.text().find("DB opened successfully"), std::string::npos);
    EXPECT_EQ(memorySymbols(), nullptr);
}

TEST_F(SystemTest, MembersAreThereFromConstruction)
{
    TessaraySystem system(devices);
    EXPECT_NE(system.threadPool(), nullptr);
    EXPECT_NE(system.getAudio(kChannelAudioEngine), system.getAudio(kHeadphoneAudioEngine));
    EXPECT_EQ(system.getVideoIODeviceCount(), 0u);
    // With no devices, index 0 is already out of range and gives null.
    EXPECT_EQ(system.getVideoIODevice(0), nullptr);
    EXPECT_FALSE(system.hasTimecodeHw());
    system.addTimecodeHw(std::make_shared<TessarayAdrienneLTCHw>());
    EXPECT_TRUE(system.hasTimecodeHw());
}

// No analog line input here: the input engines stand closed, and while the system lives its
// registry is the analog audio engine the input sources ask. A device open that fails passes
// its error back.
TEST_F(SystemTest, AnalogInputsAndMonitorDevicesGoThroughTheAudioEngines)
{
    {
        TessaraySystem system(devices);
        EXPECT_EQ(system.getAnalogAudioCount(), 0);
        // Even with a count of zero an engine object comes back, so callers can ask it whether it
        // is open.
        EXPECT_FALSE(system.getAnalogAudio(0x8000)->isOpen());
        ASSERT_NE(analogAudioEngine(), nullptr);
        EXPECT_FALSE(analogAudioEngine()->isDevicePresent(0x8001));
        LogCapture log;
        EXPECT_EQ(system.openAudioDevice("No Such Host", "nothing", kChannelAudioEngine), TSY_E_FAIL);
        EXPECT_NE(log.text().find("Desired Device not found."), std::string::npos);
        // Closing an engine whose open has just failed is not an error.
        EXPECT_EQ(system.closeAudioDevice(kChannelAudioEngine), TSY_OK);
    }
    // Destroying the system at the end of the block withdraws the registry, so input sources
    // cannot reach a dead object.
    EXPECT_EQ(analogAudioEngine(), nullptr);
}

} // namespace
