#include "system/TessarayAudio.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"
#include "base/SystemInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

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

// A sound set-up whose "default" device writes what it plays to a file, as a machine without a
// sound card can be given: ALSA reads its configuration from ALSA_CONFIG_PATH while it is set.
class FileDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path config = std::filesystem::path(m_folder.path()) / "asound.conf";
        std::ofstream(config) << "</usr/share/alsa/alsa.conf>\n"
                                 "pcm.!default { type file slave.pcm \"null\" file \""
                              << played().string() << "\" format \"raw\" }\n";
        setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    }
    void TearDown() override { unsetenv("ALSA_CONFIG_PATH"); }

    std::filesystem::path played() const { return std::filesystem::path(m_folder.path()) / "played.raw"; }

    // Reads on from where it stopped: whether the file has held the bytes of `pair`. A device
    // over "null" is not paced by a clock, so the file grows fast: it is read in large blocks.
    bool playedPair(const std::array<int16_t, 2>& pair)
    {
        const auto* wanted = reinterpret_cast<const char*>(pair.data());
        std::ifstream in(played(), std::ios::binary);
        in.seekg(std::streamoff(m_read));
        std::vector<char> block(sizeof pair + (size_t(1) << 22));
        while (in.read(block.data() + m_kept, std::streamsize(block.size() - m_kept)) || in.gcount() > 0) {
            const size_t filled = m_kept + size_t(in.gcount());
            m_read += size_t(in.gcount());
            if (std::search(block.begin(), block.begin() + std::ptrdiff_t(filled), wanted, wanted + sizeof pair) !=
                block.begin() + std::ptrdiff_t(filled))
                return true;
            // The last bytes again at the start, for a pair split over two blocks.
            m_kept = std::min(filled, sizeof pair - 1);
            std::copy(block.begin() + std::ptrdiff_t(filled - m_kept), block.begin() + std::ptrdiff_t(filled), block.begin());
        }
        return false;
    }
    size_t bytesRead() const { return m_read; }

private:
    TempFolder m_folder;
    size_t m_read = 0;
    size_t m_kept = 0;
};

TEST_F(FileDeviceTest, TheDefaultDeviceIsListedOpensAndPlaysTheStereoItIsGiven)
{
    TessarayAudio engine;
    std::vector<AudioHostApi> apis;
    ASSERT_EQ(engine.getHostApis(apis), TSY_OK);
    const auto alsa = std::find_if(apis.begin(), apis.end(),
                                   [](const AudioHostApi& api) { return api.name == kDefaultAudioHostApi; });
    ASSERT_NE(alsa, apis.end());
    std::vector<AudioDeviceRecord> devices;
    ASSERT_EQ(engine.getDevices(alsa->index, devices), TSY_OK);
    EXPECT_TRUE(std::any_of(devices.begin(), devices.end(),
                            [](const AudioDeviceRecord& device) { return device.deviceName == kDefaultAudioDevice; }));

    ASSERT_EQ(engine.openDevice(kDefaultAudioHostApi, kDefaultAudioDevice), TSY_OK);
    // A left and right that silence never holds, a few frames at every poll, fewer than the
    // device takes in the time.
    const std::array<int16_t, 2> pair{1234, -4321};
    const std::vector<int16_t> stereo{1234, -4321, 1234, -4321, 1234, -4321, 1234, -4321};
    // The unpaced file grows while nothing is heard: past this much the stereo was never played.
    constexpr size_t kNeverHeard = size_t(1) << 30;
    bool heard = false;
    EXPECT_TRUE(waitWhileProgressing(
        [&] {
            engine.playStereo(stereo.data(), uint32_t(stereo.size() / 2));
            heard = playedPair(pair);
            return heard || bytesRead() > kNeverHeard;
        },
        [&] { return bytesRead(); }));
    engine.stop();
    EXPECT_TRUE(heard) << bytesRead() << " bytes played without the stereo";
    EXPECT_FALSE(engine.isOpen());
}

} // namespace
