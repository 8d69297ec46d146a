// A channel's frame jobs run one at a time in arrival order, on pool threads, with a bound.

#include "RecordTestSupport.h"

#include "capture/CaptureStateJobQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

// Pushes 500 jobs to a pool of four threads, so jobs could overlap or swap places if the queue did
// not hold each one back until the one before it had ended.
TEST(CaptureMgrFrameJobs, RunOneAtATimeInTheOrderTheyCame)
{
    TSYThreadPoolImpl pool(4);
    Capture::StateJobQueue jobs(1000);
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(jobs.push(
            [&, i] {
                // fetch_add returns the earlier value, so anything but zero means another job is
                // still inside.
                if (running.fetch_add(1) != 0)
                    overlapped = true;
                order.push_back(i); // no lock: jobs never overlap
                running.fetch_sub(1);
            },
            pool));
    }
    // The order may be read without a lock only after the last job has finished.
    jobs.waitIdle();
    EXPECT_FALSE(overlapped.load());
    ASSERT_EQ(order.size(), 500u);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(order[size_t(i)], i);
}

TEST(CaptureMgrFrameJobs, AJobBeyondTheLimitIsRefusedWhileTheFirstStillRuns)
{
    TSYThreadPoolImpl pool(2);
    // The limit counts waiting jobs, not the running one: one running and two waiting fit, a
    // fourth is refused.
    Capture::StateJobQueue jobs(2);
    std::mutex lock;
    std::condition_variable changed;
    bool started = false, release = false;
    ASSERT_TRUE(jobs.push(
        [&] {
            std::unique_lock hold(lock);
            started = true;
            changed.notify_all();
            changed.wait(hold, [&] { return release; });
        },
        pool));
    {
        // Until the first job runs it could itself take up a waiting place.
        std::unique_lock hold(lock);
        ASSERT_TRUE(changed.wait_for(hold, kMustSucceed, [&] { return started; }));
    }
    int ran = 0;
    EXPECT_TRUE(jobs.push([&] { ++ran; }, pool));
    EXPECT_TRUE(jobs.push([&] { ++ran; }, pool));
    EXPECT_FALSE(jobs.push([&] { ++ran; }, pool)) << "two wait already";
    {
        std::lock_guard hold(lock);
        release = true;
    }
    changed.notify_all();
    jobs.waitIdle();
    EXPECT_EQ(ran, 2);
}
