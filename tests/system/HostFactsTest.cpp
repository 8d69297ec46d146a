// The host facts the system decides its hardware by agree with what the system's own tools say,
// and the override that tests use replaces them and gives them back.

#include "../support/RunTool.h"
#include "base/ProcessUsage.h"
#include "base/SystemInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The text after "key:" on the line of `report` that starts with it, blanks trimmed.
std::string fieldOf(const std::string& report, const std::string& key)
{
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, key.size() + 1, key + ":") != 0)
            continue;
        const size_t start = line.find_first_not_of(" \t", key.size() + 1);
        const size_t end = line.find_last_not_of(" \t");
        return start == std::string::npos ? std::string() : line.substr(start, end - start + 1);
    }
    return {};
}

TEST(HostFacts, ProcessorCountAndNameAgreeWithNprocAndLscpu)
{
    const std::string lscpu = runTool("LC_ALL=C lscpu");
    ASSERT_FALSE(lscpu.empty());
    overrideLogicalProcessorCount(24);
    EXPECT_EQ(hardwareFamily(), HardwareFamily::VJ);
    overrideLogicalProcessorCount(0);
    EXPECT_EQ(logicalProcessorCount(), std::stoi(runTool("nproc --all")));
    EXPECT_EQ(std::to_string(logicalProcessorCount()), fieldOf(lscpu, "CPU(s)"));
    EXPECT_EQ(processorName(), fieldOf(lscpu, "Model name"));
}

TEST(HostFacts, TheWorkingSetIsInBytesAndWithinTheMachinesMemory)
{
    std::ifstream meminfo("/proc/meminfo");
    const std::string text((std::istreambuf_iterator<char>(meminfo)), std::istreambuf_iterator<char>());
    const uint64_t totalBytes = std::stoull(fieldOf(text, "MemTotal")) * 1024;
    std::ifstream status("/proc/self/status");
    const std::string own((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    const uint64_t residentBytes = std::stoull(fieldOf(own, "VmRSS")) * 1024;
    const uint64_t workingSet = createProcessUsageSource()->workingSetBytes();
    EXPECT_GT(workingSet, residentBytes / 2);
    EXPECT_LT(workingSet, residentBytes * 2);
    EXPECT_LE(workingSet, totalBytes);
}

} // namespace
