#include "system/FanControl.h"
#include "system/SimulatedFanMonitor.h"

#include "base/SystemInfo.h"
#include "utils/PrefsFlags.h"

#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// The simulated hardware monitor, with every port access it gets noted.
class SimulatedMonitorChip : public FanPortIo {
public:
    explicit SimulatedMonitorChip(bool available = true) : m_chip({0}, available) {}

    bool initialize() override { return m_chip.initialize(); }
    uint8_t readPort(uint16_t port) override
    {
        note({'r', port, 0});
        return m_chip.readPort(port);
    }
    void writePort(uint16_t port, uint8_t value) override
    {
        note({'w', port, value});
        m_chip.writePort(port, value);
    }

    std::vector<int> speeds() const { return m_chip.speeds(); }
    void setTemperature(uint8_t temperature) { m_chip.setTemperature(temperature); }
    struct Access {
        char kind;
        uint16_t port;
        uint8_t value;
        bool operator==(const Access&) const = default;
    };
    std::vector<Access> takeAccesses()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return std::exchange(m_accesses, {});
    }

private:
    void note(const Access& access)
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_accesses.push_back(access);
    }

    SimulatedFanMonitor m_chip;
    std::mutex m_lock;
    std::vector<Access> m_accesses;
};

struct Cycle {
    int mode;
    uint8_t temperature;
};

class FanControlTest : public ::testing::Test {
protected:
    FanControlTest() : scope(work.path()) {}
    ~FanControlTest() override { overrideLogicalProcessorCount(0); }

    void fanLog(bool on) { std::ofstream(work / "prefs.ini") << (on ? "[prefs]\nfan_log=1\n" : "[prefs]\n"); }

    // Runs the regulation on this thread over `cycles`, one per pause, then ends it.
    uint32_t regulate(SimulatedMonitorChip& chip, int initialMode, const std::vector<Cycle>& cycles)
    {
        size_t next = 0;
        bool started = false;
        FanControl::Options options;
        options.mode = [&] {
            if (!started) {
                started = true;
                return initialMode;
            }
            chip.setTemperature(cycles[next].temperature);
            return cycles[next++].mode;
        };
        options.pause = [&](int) { return next < cycles.size(); };
        FanControl control(chip, options);
        return control.run();
    }

    TempFolder work;
    WorkingFolderScope scope;
};

TEST_F(FanControlTest, SpeedFollowsModeAndTemperature)
{
    const struct {
        const char* name;
        int initialMode;
        std::vector<Cycle> cycles;
        std::vector<int> speeds; // every value the speed register received, in order
    } cases[] = {
        {"automatic at the set point", 0, {{0, 95}, {0, 95}, {0, 95}}, {112}},
        {"automatic when hot", 0, {{0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}}, {112, 167, 222, 255}},
        {"automatic when cool", 0, {{0, 90}, {0, 90}, {0, 90}, {0, 90}}, {112, 57, 10}},
        {"automatic steps back", 0, {{0, 97}, {0, 94}}, {112, 134, 123}},
        {"fixed modes written once each", 1, {{1, 40}, {3, 40}, {3, 40}, {1, 40}, {1, 40}}, {10, 255, 10}},
        {"unknown modes are medium", 2, {{2, 40}, {7, 40}, {-1, 40}}, {112, 112, 112}},
        {"a fixed mode returns after the automatic one", 1, {{0, 100}, {1, 100}}, {10, 65, 10}},
        {"automatic after a fixed mode starts from it", 3, {{0, 90}}, {255, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedMonitorChip chip;
        EXPECT_EQ(regulate(chip, c.initialMode, c.cycles), 1u);
        EXPECT_EQ(chip.speeds(), c.speeds);
    }
}

TEST_F(FanControlTest, RegistersAreReachedThroughTheIndexAndDataPorts)
{
    using A = SimulatedMonitorChip::Access;
    SimulatedMonitorChip chip;
    chip.setTemperature(61);
    FanControl control(chip, {});
    EXPECT_EQ(control.readFanTemperature(), 61);
    EXPECT_EQ(chip.takeAccesses(), (std::vector<A>{{'w', 0x295, 0x4E}, {'w', 0x296, 0x01}, {'w', 0x295, 0x50},
                                                   {'r', 0x296, 0}}));
    control.setFanSpeed(77);
    EXPECT_EQ(chip.takeAccesses(), (std::vector<A>{{'w', 0x295, 0x4E}, {'w', 0x296, 0x00}, {'w', 0x295, 0x04},
                                                   {'w', 0x296, 0x01}, {'w', 0x295, 0x03}, {'w', 0x296, 77}}));
    EXPECT_EQ(control.getFanSpeed(), 77);
    EXPECT_EQ(control.fanTemperature(), 61);
}

TEST_F(FanControlTest, LogHoldsOneLinePerCycleWhileSwitchedOn)
{
    const struct {
        const char* name;
        bool on;
        int initialMode;
        std::vector<Cycle> cycles;
        const char* fields; // what awk reads from the file; nullptr: no file
    } cases[] = {
        {"fixed mode logs the starting automatic speed", true, 1, {{1, 40}, {1, 45}}, "40 10\n45 10\n"},
        {"automatic mode logs its speed", true, 0, {{0, 100}, {0, 100}, {0, 90}}, "100 167\n100 222\n90 167\n"},
        {"switched off", false, 0, {{0, 100}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(work / "fanlog.txt");
        fanLog(c.on);
        SimulatedMonitorChip chip;
        regulate(chip, c.initialMode, c.cycles);
        if (!c.fields) {
            EXPECT_FALSE(std::filesystem::exists(work / "fanlog.txt"));
            continue;
        }
        int status = -1;
        EXPECT_EQ(runTool("awk -F '\\t' 'NF == 2 { print $1, $2 }' " + shellQuote(work / "fanlog.txt"),
                          &status),
                  c.fields);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readFileText(work / "fanlog.txt").size(), std::string(c.fields).size());
    }
}

TEST_F(FanControlTest, WithoutPortIoNothingIsTouched)
{
    SimulatedMonitorChip chip(false);
    LogCapture log;
    EXPECT_EQ(regulate(chip, 3, {{3, 40}}), 1u);
    EXPECT_NE(log.text().find("no winbond io - are you running win64 ?"), std::string::npos);
    EXPECT_TRUE(chip.speeds().empty());
    EXPECT_TRUE(chip.takeAccesses().empty());
}

TEST_F(FanControlTest, ThreadRegulatesUntilItIsDestroyed)
{
    auto owned = std::make_unique<SimulatedMonitorChip>();
    SimulatedMonitorChip& chip = *owned; // lives as long as the thread
    LogCapture log;
    {
        FanControl::Options options;
        options.mode = [] { return 1; };
        FanControlThread thread(std::move(owned), options);
        ASSERT_TRUE(spinUntil([&] { return !chip.speeds().empty(); }));
        EXPECT_EQ(thread.control().getFanSpeed(), 10);
        EXPECT_EQ(chip.speeds(), std::vector<int>{10});
    }
    EXPECT_NE(log.text().find("Fan thread exiting."), std::string::npos);
}

TEST_F(FanControlTest, RunsOnlyWhereWantedAndEndsAtOnceWithoutTheChip)
{
    const struct {
        bool winbondOff;
        int processors;
        bool wanted;
    } cases[] = {{false, 16, true}, {true, 16, false}, {false, 8, false}, {false, 24, false}, {false, 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "winbond_off " << c.winbondOff << ", " << c.processors << " processors");
        prefsFlags().setEnabled(PrefsFlag::Winbond, !c.winbondOff);
        overrideLogicalProcessorCount(c.processors);
        EXPECT_EQ(isFanControlWanted(), c.wanted);
        LogCapture log;
        EXPECT_EQ(startFanControl() != nullptr, c.wanted);
        EXPECT_EQ(log.text().find("no winbond io") != std::string::npos, c.wanted);
    }
    prefsFlags().setEnabled(PrefsFlag::Winbond, true);
}

TEST_F(FanControlTest, TheSimulatedMonitorStandsInForThePortsWhenPrefsListItsTemperatures)
{
    const struct {
        const char* prefs;
        std::vector<int> readings; // empty: no port I/O
    } cases[] = {
        {"fan_monitor_temperatures=100,90\n", {100, 90, 90}}, // the last one repeats
        {"fan_monitor_temperatures=0,255\n", {0, 255}},
        {"fan_monitor_temperatures=256\n", {}},
        {"fan_monitor_temperatures=-1\n", {}},
        {"fan_monitor_temperatures=hot\n", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefs);
        std::ofstream(work / "prefs.ini") << "[prefs]\n" << c.prefs;
        // Neither a hwmon driver nor port I/O to stand behind the simulated chip.
        const std::unique_ptr<FanPortIo> ports = makeWorkstationFanPortIo({work / "no-hwmon", false});
        ASSERT_EQ(ports->initialize(), !c.readings.empty());
        FanControl control(*ports, {});
        std::vector<int> readings;
        for (size_t i = 0; i < c.readings.size(); ++i)
            readings.push_back(control.readFanTemperature());
        EXPECT_EQ(readings, c.readings);
    }
}

// A hwmon tree with a processor sensor and the fan chip's driver: the regulation reads the chip's
// second sensor and drives its first fan output through the driver's files.
TEST_F(FanControlTest, TheChipsHwmonDriverStandsForThePortsWhereItIsLoaded)
{
    namespace fs = std::filesystem;
    const fs::path hwmon = fs::path(work.path()) / "hwmon";
    const auto write = [](const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    write(hwmon / "hwmon0/name", "coretemp\n");
    write(hwmon / "hwmon0/temp1_input", "60000\n");
    write(hwmon / "hwmon1/name", "w83627ehf\n");
    write(hwmon / "hwmon1/temp1_input", "30000\n");
    write(hwmon / "hwmon1/temp2_input", "97500\n");
    write(hwmon / "hwmon1/pwm1", "128\n");
    write(hwmon / "hwmon1/pwm1_enable", "5\n");
    std::ofstream(work / "prefs.ini") << "[prefs]\n";

    const std::unique_ptr<FanPortIo> ports = makeWorkstationFanPortIo({hwmon.string(), false});
    LogCapture log;
    ASSERT_TRUE(ports->initialize());
    EXPECT_NE(log.text().find("the w83627ehf driver's files in " + (hwmon / "hwmon1").string()), std::string::npos)
        << log.text();
    FanControl control(*ports, {});
    EXPECT_EQ(control.readFanTemperature(), 97);
    control.setFanSpeed(200);
    const auto read = [&](const char* name) {
        std::ifstream in(hwmon / "hwmon1" / name);
        std::string line;
        std::getline(in, line);
        return line;
    };
    EXPECT_EQ(read("pwm1_enable"), "1");
    EXPECT_EQ(read("pwm1"), "200");

    // Without the chip's driver there is nothing to drive.
    fs::remove_all(hwmon / "hwmon1");
    EXPECT_FALSE(makeWorkstationFanPortIo({hwmon.string(), false})->initialize());
}

} // namespace
