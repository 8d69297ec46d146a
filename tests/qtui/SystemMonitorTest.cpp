#include "qtui/SystemMonitor.h"

#include "../support/LogCapture.h"
#include "GuiTestSupport.h"
#include "base/SystemInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kSecond = 10'000'000; // 100-ns units

// The memory and times the test gives the monitor's next sample.
class ScriptedUsage final : public ProcessUsageSource {
public:
    uint64_t workingSetBytes() override
    {
        ++reads;
        return memoryMiB * kMiB;
    }
    ProcessTimes times() override { return next; }

    uint64_t memoryMiB = 0;
    ProcessTimes next{kSecond, 0, 0};
    int reads = 0;
};

using Signals = std::vector<std::string>;

// A monitor over scripted usage, with the names of the signals it raised.
class MonitorRig {
public:
    explicit MonitorRig(ProcessTimes start = {1000 * kSecond, 0, 0})
    {
        auto owned = std::make_unique<ScriptedUsage>();
        usage = owned.get();
        usage->next = start;
        monitor = std::make_unique<SystemMonitor>(nullptr, std::move(owned));
        QObject::connect(monitor.get(), &SystemMonitor::memoryUsageWarning, [this] { raised.push_back("warning"); });
        QObject::connect(monitor.get(), &SystemMonitor::memoryUsageFatal, [this] { raised.push_back("fatal"); });
        QObject::connect(monitor.get(), &SystemMonitor::memoryUsageFatalContinuesGrow,
                         [this] { raised.push_back("grow"); });
    }

    // One sample of `memoryMiB`, one second after the previous; the signals it raised.
    Signals sample(uint64_t memoryMiB)
    {
        raised.clear();
        usage->memoryMiB = memoryMiB;
        usage->next.wall += kSecond;
        monitor->sample();
        return raised;
    }
    // One sample; the log line it wrote, empty for none.
    std::string loggedLine(uint64_t memoryMiB)
    {
        LogCapture log;
        sample(memoryMiB);
        const std::string text = log.text();
        const size_t at = text.find("CPU usage:");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    }

    ScriptedUsage* usage = nullptr;
    std::unique_ptr<SystemMonitor> monitor;
    Signals raised;
};

class SystemMonitorTest : public ::testing::Test {
protected:
    QGuiApplication& app = guiApp();
    MonitorRig rig;
};

TEST_F(SystemMonitorTest, TheLevelRisesAtElevenAndTwelveGiBAndFallsAQuarterBelow)
{
    struct Step {
        uint64_t memoryMiB;
        Signals raised;
        SystemMonitor::Level level;
    };
    const Step steps[] = {
        {11000, {}, SystemMonitor::Normal},
        {11300, {"warning"}, SystemMonitor::Warning},
        {11300, {}, SystemMonitor::Warning},
        {12300, {"fatal"}, SystemMonitor::Fatal},
        {12400, {"grow"}, SystemMonitor::Fatal},
        {12400, {}, SystemMonitor::Fatal},
        {12000, {}, SystemMonitor::Warning},
        {10900, {}, SystemMonitor::Normal},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(++index);
        EXPECT_EQ(rig.sample(step.memoryMiB), step.raised);
        EXPECT_EQ(rig.monitor->level(), step.level);
    }
}

TEST_F(SystemMonitorTest, EachThresholdHoldsAtItsEdge)
{
    struct Case {
        const char* name;
        std::vector<uint64_t> before; // samples that set the level up
        uint64_t memoryMiB;
        Signals raised;
        SystemMonitor::Level level;
    };
    const Case cases[] = {
        {"just below the warning", {}, 11263, {}, SystemMonitor::Normal},
        {"at the warning", {}, 11264, {"warning"}, SystemMonitor::Warning},
        {"warning kept at its floor", {11264}, 11008, {}, SystemMonitor::Warning},
        {"warning left below its floor", {11264}, 11007, {}, SystemMonitor::Normal},
        {"just below fatal", {11264}, 12287, {}, SystemMonitor::Warning},
        {"at fatal", {11264}, 12288, {"fatal"}, SystemMonitor::Fatal},
        {"straight to fatal", {}, 13000, {"fatal"}, SystemMonitor::Fatal},
        {"fatal kept at its floor", {12288}, 12032, {}, SystemMonitor::Fatal},
        {"fatal left below its floor", {12288}, 12031, {}, SystemMonitor::Warning},
        // Fatal falls one level a sample, however far the memory drops.
        {"fatal left for warning only", {12288}, 1000, {}, SystemMonitor::Warning},
        {"fatal and growing by one", {12288}, 12289, {"grow"}, SystemMonitor::Fatal},
        {"fatal and growing again", {12288, 12300}, 12301, {"grow"}, SystemMonitor::Fatal},
        {"fatal and shrinking", {12288, 12300}, 12290, {}, SystemMonitor::Fatal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonitorRig fresh;
        for (uint64_t memory : c.before)
            fresh.sample(memory);
        EXPECT_EQ(fresh.sample(c.memoryMiB), c.raised);
        EXPECT_EQ(fresh.monitor->level(), c.level);
    }
}

TEST_F(SystemMonitorTest, ALineIsLoggedEveryThirtySamplesAndAtEveryLevelChange)
{
    // The warning at sample 10 starts a new period, so the periodic lines follow at 40 and 70.
    const std::vector<int> expected = {1, 10, 15, 40, 70};
    std::vector<int> logged;
    for (int n = 1; n <= 75; ++n) {
        const uint64_t memory = n >= 10 && n < 15 ? 11300 : 1000;
        if (!rig.loggedLine(memory).empty())
            logged.push_back(n);
    }
    EXPECT_EQ(logged, expected);
}

TEST_F(SystemMonitorTest, TheLoadIsTheShareOfTheWholeMachineSinceThePreviousSample)
{
    struct Case {
        const char* name;
        int processors;
        uint64_t wall, kernel, user; // elapsed since the previous sample
        const char* line;
    };
    const Case cases[] = {
        {"two of eight processors", 8, kSecond, kSecond / 2, 3 * kSecond / 2, "CPU usage: 25%, memory usage: 2048 M"},
        {"user time only", 4, 10 * kSecond, 0, 10 * kSecond, "CPU usage: 25%, memory usage: 2048 M"},
        {"whole percent, rounded down", 2, 3 * kSecond, 0, kSecond, "CPU usage: 16%, memory usage: 2048 M"},
        {"idle", 8, kSecond, 0, 0, "CPU usage: 0%, memory usage: 2048 M"},
        {"no time passed", 8, 0, kSecond, kSecond, "CPU usage: -1%, memory usage: 2048 M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        overrideLogicalProcessorCount(c.processors);
        const ProcessTimes start{1000 * kSecond, 40 * kSecond, 70 * kSecond};
        MonitorRig fresh(start);
        fresh.usage->memoryMiB = 2048;
        fresh.usage->next = {start.wall + c.wall, start.kernel + c.kernel, start.user + c.user};
        LogCapture log;
        fresh.monitor->sample();
        EXPECT_NE(log.text().find(c.line), std::string::npos) << c.line;
    }
    overrideLogicalProcessorCount(0);
}

TEST_F(SystemMonitorTest, ASystemTimeSetBackGivesNoLoad)
{
    rig.usage->next.wall -= kSecond / 2;
    rig.usage->memoryMiB = 100;
    LogCapture log;
    rig.monitor->sample();
    EXPECT_NE(log.text().find("CPU usage: -1%, memory usage: 100 M"), std::string::npos);
}

TEST_F(SystemMonitorTest, TheMonitorSamplesOnItsOwnTimer)
{
    rig.usage->memoryMiB = 11300;
    EXPECT_TRUE(processUntil([&] { return rig.usage->reads >= 2; }));
    EXPECT_EQ(rig.monitor->level(), SystemMonitor::Warning);
}

} // namespace
