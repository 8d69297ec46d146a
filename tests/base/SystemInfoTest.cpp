#include "base/SystemInfo.h"

#include <gtest/gtest.h>

TEST(SystemInfo, FamilyFollowsTheProcessorCount)
{
    const struct {
        int count;
        HardwareFamily family;
    } rows[] = {{8, HardwareFamily::VL},  {24, HardwareFamily::VJ}, {32, HardwareFamily::VJ},
                {40, HardwareFamily::VJ}, {48, HardwareFamily::VJ}, {2, HardwareFamily::KJ},
                {16, HardwareFamily::KJ}, {64, HardwareFamily::KJ}};
    for (const auto& row : rows) {
        overrideLogicalProcessorCount(row.count);
        EXPECT_EQ(logicalProcessorCount(), row.count);
        EXPECT_EQ(hardwareFamily(), row.family) << row.count;
        EXPECT_EQ(isVlOrVjHardware(), row.family != HardwareFamily::KJ) << row.count;
    }
    overrideLogicalProcessorCount(0);
    EXPECT_GT(logicalProcessorCount(), 0);
}
