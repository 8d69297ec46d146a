#include "base/ProcessUsage.h"

#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

constexpr uint64_t kBytesPerMiB = uint64_t{1} << 20;

TEST(ProcessUsage, TheWorkingSetHoldsTheMemoryTheProcessTouches)
{
    auto usage = createProcessUsageSource();
    const uint64_t before = usage->workingSetBytes();
    ASSERT_GT(before, 0u);
    constexpr size_t kBlock = 64 * kBytesPerMiB;
    auto block = std::make_unique<char[]>(kBlock);
    std::memset(block.get(), 1, kBlock);
    // Most of the block is resident now, whatever else the allocator gave back meanwhile.
    EXPECT_GE(usage->workingSetBytes(), before + kBlock / 2);
    EXPECT_EQ(block[kBlock - 1], 1);
}

TEST(ProcessUsage, TheProcessorTimeGrowsWhileTheProcessWorks)
{
    auto usage = createProcessUsageSource();
    const ProcessTimes start = usage->times();
    // The system time is counted since the epoch, in 100-ns units: any day after 2020 is past
    // 1.5e16 of them.
    EXPECT_GT(start.wall, uint64_t{15'000'000'000'000'000});
    volatile uint64_t work = 0;
    EXPECT_TRUE(spinUntil([&] {
        for (int i = 0; i < 1'000'000; ++i)
            work = work + static_cast<uint64_t>(i);
        const ProcessTimes now = usage->times();
        return now.user + now.kernel > start.user + start.kernel;
    }));
    const ProcessTimes end = usage->times();
    EXPECT_GE(end.wall, start.wall);
    EXPECT_GE(end.user, start.user);
    EXPECT_GE(end.kernel, start.kernel);
}

} // namespace
