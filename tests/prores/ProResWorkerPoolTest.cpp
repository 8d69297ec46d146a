#include "base/SystemInfo.h"
#include "prores/ProResWorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

std::atomic<int> g_hookCalls{0};
thread_local bool t_hookRan = false;

void countingHook()
{
    ++g_hookCalls;
    t_hookRan = true;
}

// Counts how often each job ran, and whether a job ever ran before its thread's hook.
struct JobLog {
    std::vector<std::atomic<int>> runs;
    std::atomic<bool> beforeHook{false};
    explicit JobLog(size_t jobs) : runs(jobs) {}
};

class LoggingWorker final : public ProResWorker {
public:
    explicit LoggingWorker(JobLog& log) : log_(log) {}
    void runJob(int32_t index) override
    {
        if (!t_hookRan)
            log_.beforeHook = true;
        ++log_.runs[size_t(index)];
    }

private:
    JobLog& log_;
};

ProResWorkerFactory loggingFactory(JobLog& log)
{
    return [&log]() -> std::unique_ptr<ProResWorker> { return std::make_unique<LoggingWorker>(log); };
}

} // namespace

TEST(ProResWorkerPool, UsableProcessorCount)
{
    EXPECT_EQ(4, usableProcessorCount(8, 4)); // fewer processors in the active mask
    EXPECT_EQ(2, usableProcessorCount(2, 8));
    EXPECT_EQ(8, usableProcessorCount(8, 0)); // no mask reported
    EXPECT_EQ(1, usableProcessorCount(0, 0)); // no processor reported
    overrideLogicalProcessorCount(1);
    EXPECT_EQ(1, usableProcessorCount());
    overrideLogicalProcessorCount(0);
}

TEST(ProResWorkerPool, ThreadCountsAndStartHook)
{
    JobLog log(1);
    g_hookCalls = 0;
    auto pool = createProResWorkerPool(100, countingHook, loggingFactory(log));
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(64, pool->threadCount());
    EXPECT_EQ(64, g_hookCalls.load()); // every worker ran it before create returned

    overrideLogicalProcessorCount(1);
    auto automatic = createProResWorkerPool(0, nullptr, loggingFactory(log));
    overrideLogicalProcessorCount(0);
    ASSERT_NE(nullptr, automatic);
    EXPECT_EQ(2, automatic->threadCount()); // two workers a processor
    EXPECT_EQ(64, automaticWorkerCount(40));
}

TEST(ProResWorkerPool, RunsEveryJobOnceFrameAfterFrame)
{
    JobLog log(200);
    auto pool = createProResWorkerPool(4, countingHook, loggingFactory(log));
    ASSERT_NE(nullptr, pool);
    for (int32_t jobs : {200, 3, 0, 1, 200}) // fewer jobs than workers, and none at all
        pool->runProResJobs(jobs);
    EXPECT_EQ(4, log.runs[0].load()); // frames of 200, 3, 1 and 200 jobs
    EXPECT_EQ(3, log.runs[2].load());
    EXPECT_EQ(2, log.runs[3].load());
    EXPECT_EQ(2, log.runs[199].load());
    EXPECT_FALSE(log.beforeHook.load());
}

TEST(ProResWorkerPool, PoolWithoutFramesShutsDown)
{
    JobLog log(1);
    auto pool = createProResWorkerPool(3, nullptr, loggingFactory(log));
    EXPECT_NE(nullptr, pool);
    pool.reset(); // joins its idle workers
}

TEST(ProResWorkerPool, WorkerWithoutContextFailsTheWholePool)
{
    JobLog log(1);
    std::atomic<int> made{0};
    auto pool = createProResWorkerPool(4, nullptr, [&]() -> std::unique_ptr<ProResWorker> {
        if (++made == 3)
            return nullptr;
        return std::make_unique<LoggingWorker>(log);
    });
    EXPECT_EQ(nullptr, pool);
}
