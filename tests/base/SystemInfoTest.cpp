/*
 * Feeds fixed processor counts, processor names and GPU names to the hardware queries, so that
 * their answers do not depend on the machine running the tests. The overrides outlast the call
 * that sets them, so each test that uses one resets it at its end. Only the last test asks about
 * the real GPU driver.
 */
#include "base/SystemInfo.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

TEST(SystemInfo, FamilyFollowsTheProcessorCount)
{
    // The counts are matched one by one and not as ranges: 16 lies between 8 and 24 yet belongs to
    // KJ, as do 2 and 64.
    const struct {
        int count;
        HardwareFamily family;
    } rows[] = {{8, HardwareFamily::VL},  {24, HardwareFamily::VJ}, {32, HardwareFamily::VJ},
                {40, HardwareFamily::VJ}, {48, HardwareFamily::VJ}, {2, HardwareFamily::KJ},
                {16, HardwareFamily::KJ}, {64, HardwareFamily::KJ}};
    for (const auto& row : rows) {
        overrideLogicalProcessorCount(row.count);
        EXPECT_EQ(logicalProcessorCount(), row.count);
        EXPECT_EQ(hardwareFamilyOf(row.count), row.family) << row.count;
        EXPECT_EQ(hardwareFamily(), row.family) << row.count;
        EXPECT_EQ(isVlMachine(), row.family == HardwareFamily::VL) << row.count;
        EXPECT_EQ(isVjMachine(), row.family == HardwareFamily::VJ) << row.count;
        EXPECT_EQ(isVlOrVjHardware(), row.family != HardwareFamily::KJ) << row.count;
    }
    // Zero is not reported as a count; without this call the last row's 64 would stay in force.
    overrideLogicalProcessorCount(0);
    EXPECT_GT(logicalProcessorCount(), 0);
}

TEST(SystemInfo, ProcessorModelsAreCaseSensitivePartsOfTheName)
{
    // Some models share an answer: E5-2623 counts as E5-2650, and E5-2687W as E5-2690. A
    // lower-case k or e is enough to miss.
    const struct {
        const char* name;
        bool e5_2650, e5_2670, e5_2690, i6700K;
    } rows[] = {
        {"Intel(R) Xeon(R) CPU E5-2650 v2 @ 2.60GHz", true, false, false, false},
        {"Intel(R) Xeon(R) CPU E5-2623 v3 @ 3.00GHz", true, false, false, false},
        {"Intel(R) Xeon(R) CPU E5-2670 0 @ 2.60GHz", false, true, false, false},
        {"Intel(R) Xeon(R) CPU E5-2690 v4 @ 2.60GHz", false, false, true, false},
        {"Intel(R) Xeon(R) CPU E5-2687W v4 @ 3.00GHz", false, false, true, false},
        {"Intel(R) Core(TM) i7-6700K CPU @ 4.00GHz", false, false, false, true},
        {"Intel(R) Core(TM) i7-6700k CPU @ 4.00GHz", false, false, false, false},
        {"Intel(R) Xeon(R) CPU e5-2690 v4 @ 2.60GHz", false, false, false, false},
        {"AMD Ryzen 7 5800X 8-Core Processor", false, false, false, false},
    };
    for (const auto& row : rows) {
        overrideProcessorName(row.name);
        EXPECT_EQ(processorName(), row.name);
        EXPECT_EQ(isE5_2650Cpu(), row.e5_2650) << row.name;
        EXPECT_EQ(isE5_2670Cpu(), row.e5_2670) << row.name;
        EXPECT_EQ(isE5_2690Cpu(), row.e5_2690) << row.name;
        EXPECT_EQ(is6700KCpu(), row.i6700K) << row.name;
    }
    overrideProcessorName("");
}

TEST(SystemInfo, GpuNamesGiveTheFirstModelCodeTheyHold)
{
    // Code 0 means that no known model was found. The match is case-sensitive, and the three
    // Quadro rows share code 8.
    const struct {
        const char* name;
        int code;
    } rows[] = {
        {"NVIDIA GeForce GTX 750 Ti", 2}, {"GeForce GT 710", 1},  {"GeForce GTX 970", 4},
        {"GeForce GTX 980 Ti", 5},        {"GeForce GTX 1080", 7}, {"GeForce GTX 760", 3},
        {"Quadro K4200", 8},              {"Quadro M4000", 8},    {"Quadro P4000", 8},
        {"NVIDIA RTX A4000", 0},          {"geforce gtx 750", 0}, {"", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(gpuModelCode(row.name), row.code) << row.name;
}

TEST(SystemInfo, WithoutTheGpuDriverTheMachineHasNoGpu)
{
    // Loading the library is only a probe for the driver. Where it is present the list depends on
    // the hardware, so the test is skipped after the handle is closed.
    if (void* driver = dlopen("libcuda.so.1", RTLD_NOW | RTLD_LOCAL)) {
        dlclose(driver);
        GTEST_SKIP() << "this machine has the GPU driver";
    }
    EXPECT_TRUE(gpuModels().empty());
}
