// The thread pool: ids 0 to 63, then growth with id = thread count + 1, reuse order, concurrent
// jobs, hand-offs to workers awake or asleep, and destruction while jobs run (it must wait for
// them).

#include "base/TSYThreadPoolImpl.h"
#include "base/TessarayEvent.h"
#include "../support/Waiting.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

void setEvent(void* arg)
{
    static_cast<TessarayEvent*>(arg)->set();
}

struct Gated {
    TessarayEvent started;
    TessarayEvent gate;
    std::atomic<bool> finished{false};
};

void gatedJob(void* arg)
{
    auto* job = static_cast<Gated*>(arg);
    job->started.set();
    job->gate.wait(kMustSucceedMs);
    job->finished.store(true);
}

// Runs `body` on `count` threads at once and waits for them all.
void onCallers(int count, const std::function<void()>& body)
{
    std::vector<std::thread> callers;
    for (int c = 0; c < count; ++c)
        callers.emplace_back(body);
    for (auto& caller : callers)
        caller.join();
}

} // namespace

TEST(TSYThreadPool, AcquireIdsThenGrowth)
{
    const struct {
        const char* name;
        uint32_t initial;
        std::vector<uint64_t> expected; // ids of successive acquire() calls without jobs
    } rows[] = {
        {"64 threads: 0 to 63, then 65 and 66", 64, {}},
        {"no threads: 1, 2, 3", 0, {1, 2, 3}},
        {"two threads: 0, 1, then 3, 4", 2, {0, 1, 3, 4}},
    };
    for (const auto& row : rows) {
        std::vector<uint64_t> expected = row.expected;
        if (row.initial == 64) {
            for (uint64_t id = 0; id < 64; ++id)
                expected.push_back(id);
            expected.push_back(65); // the number of threads plus one, not 64
            expected.push_back(66);
        }
        TSYThreadPoolImpl pool(row.initial);
        EXPECT_EQ(pool.threadCount(), row.initial) << row.name;
        EXPECT_EQ(pool.freeCount(), row.initial) << row.name;
        std::vector<uint64_t> got;
        for (size_t i = 0; i < expected.size(); ++i)
            got.push_back(pool.acquire()->id());
        EXPECT_EQ(got, expected) << row.name;
        EXPECT_EQ(pool.threadCount(), std::max<size_t>(row.initial, expected.size())) << row.name;
        EXPECT_EQ(pool.freeCount(), 0u) << row.name;
        EXPECT_EQ(pool.reserved(), 0);
    } // taken threads that never got a job are ended with the pool
}

TEST(TSYThreadPool, AFinishedThreadGoesToTheEndOfTheFreeList)
{
    TSYThreadPoolImpl pool(64);
    TSYThread* used = pool.acquire();
    ASSERT_EQ(used->id(), 0u);
    TessarayEvent done;
    EXPECT_NE(used->run(&done, &setEvent), 0);
    EXPECT_EQ(done.wait(kMustSucceedMs), TSY_OK);
    EXPECT_TRUE(pool.waitIdle(kMustSucceedMs)); // back on the free list
    EXPECT_EQ(pool.freeCount(), 64u);
    for (uint64_t id = 1; id < 64; ++id)
        EXPECT_EQ(pool.acquire()->id(), id);
    EXPECT_EQ(pool.acquire(), used) << "the used thread comes back after the other 63";
    EXPECT_EQ(pool.threadCount(), 64u);
}

TEST(TSYThreadPool, ARunWithoutFunctionStillReturnsTheThread)
{
    TSYThreadPoolImpl pool(2);
    TSYThread* thread = pool.acquire();
    EXPECT_NE(thread->run(nullptr, nullptr), 0);
    EXPECT_TRUE(pool.waitIdle(kMustSucceedMs));
    EXPECT_EQ(pool.freeCount(), 2u);
    pool.release(thread); // a stray release does not list the thread twice
    EXPECT_EQ(pool.freeCount(), 2u);
}

TEST(TSYThreadPool, RunReturnsBeforeTheJobEnds)
{
    TSYThreadPoolImpl pool(4);
    Gated job;
    TSYThread* thread = pool.acquire();
    EXPECT_NE(thread->run(&job, &gatedJob), 0);
    EXPECT_EQ(job.started.wait(kMustSucceedMs), TSY_OK);
    EXPECT_FALSE(job.finished.load());
    EXPECT_FALSE(pool.waitIdle(0));
    job.gate.set();
    EXPECT_TRUE(pool.waitIdle(kMustSucceedMs));
    EXPECT_TRUE(job.finished.load());
}

TEST(TSYThreadPool, JobsRunConcurrently)
{
    // Each job signals its own event, then waits for the other's: both succeed only when the two
    // jobs run at the same time.
    TSYThreadPoolImpl pool(2);
    TessarayEvent firstRuns;
    TessarayEvent secondRuns;
    struct Cross {
        Cross(TessarayEvent* mine, TessarayEvent* other) : signal(mine), await(other) {}
        TessarayEvent* signal;
        TessarayEvent* await;
        TessarayResult result = TSY_E_FAIL;
        TessarayEvent done;
    } first(&firstRuns, &secondRuns), second(&secondRuns, &firstRuns);
    const auto crossJob = [](void* arg) {
        auto* self = static_cast<Cross*>(arg);
        self->signal->set();
        self->result = self->await->wait(kMustSucceedMs);
        self->done.set();
    };
    pool.acquire()->run(&first, crossJob);
    pool.acquire()->run(&second, crossJob);
    EXPECT_EQ(first.done.wait(kMustSucceedMs), TSY_OK);
    EXPECT_EQ(second.done.wait(kMustSucceedMs), TSY_OK);
    EXPECT_EQ(first.result, TSY_OK);
    EXPECT_EQ(second.result, TSY_OK);
    EXPECT_TRUE(pool.waitIdle(kMustSucceedMs));
}

TEST(TSYThreadPool, GrowsWhileAllThreadsAreBusy)
{
    TSYThreadPoolImpl pool(2);
    Gated first;
    Gated second;
    pool.acquire()->run(&first, &gatedJob);
    pool.acquire()->run(&second, &gatedJob);
    EXPECT_EQ(first.started.wait(kMustSucceedMs), TSY_OK);
    EXPECT_EQ(second.started.wait(kMustSucceedMs), TSY_OK);
    TSYThread* extra = pool.acquire();
    EXPECT_EQ(extra->id(), 3u);
    TessarayEvent done;
    extra->run(&done, &setEvent);
    EXPECT_EQ(done.wait(kMustSucceedMs), TSY_OK) << "the new thread runs while the others are busy";
    first.gate.set();
    second.gate.set();
    EXPECT_TRUE(pool.waitIdle(kMustSucceedMs));
    EXPECT_EQ(pool.freeCount(), 3u);
    EXPECT_EQ(pool.threadCount(), 3u);
}

TEST(TSYThreadPool, ManyJobsAllRunOnce)
{
    constexpr int kJobs = 2000;
    TSYThreadPoolImpl pool(8);
    struct Shared {
        std::atomic<int> count{0};
        TessarayEvent all;
    } shared;
    const auto job = [](void* arg) {
        auto* s = static_cast<Shared*>(arg);
        if (s->count.fetch_add(1) + 1 == kJobs)
            s->all.set();
    };
    for (int i = 0; i < kJobs; ++i)
        pool.acquire()->run(&shared, job);
    EXPECT_EQ(shared.all.wait(kMustSucceedMs), TSY_OK);
    EXPECT_TRUE(pool.waitIdle(kMustSucceedMs));
    EXPECT_EQ(shared.count.load(), kJobs);
    EXPECT_EQ(pool.freeCount(), pool.threadCount());
}

TEST(TSYThreadPool, BurstsWhileJobsFinishRunEachJobOnce)
{
    // Two callers acquire and hand out jobs while earlier ones end, so that workers go back idle
    // and take the next jobs in the middle of every burst; each job counts its own runs.
    constexpr int kCallers = 2;
    constexpr int kBursts = 200;
    constexpr int kBurst = 16;
    TSYThreadPoolImpl pool(8);
    struct Burst {
        std::array<std::atomic<int>, kBurst> runs{};
        std::atomic<int> left{kBurst};
        TessarayEvent all;
    };
    struct Job {
        Burst* burst;
        int index;
    };
    const auto job = [](void* arg) {
        auto* j = static_cast<Job*>(arg);
        j->burst->runs[static_cast<size_t>(j->index)].fetch_add(1);
        if (j->burst->left.fetch_sub(1) == 1)
            j->burst->all.set();
    };
    std::atomic<int> wrong{0};
    onCallers(kCallers, [&] {
        for (int b = 0; b < kBursts; ++b) {
            Burst burst;
            std::array<Job, kBurst> jobs{};
            for (int i = 0; i < kBurst; ++i) {
                jobs[static_cast<size_t>(i)] = {&burst, i};
                pool.acquire()->run(&jobs[static_cast<size_t>(i)], job);
            }
            if (burst.all.wait(kMustSucceedMs) != TSY_OK) {
                ADD_FAILURE() << "a burst did not end";
                return;
            }
            for (const auto& runs : burst.runs)
                wrong.fetch_add(runs.load() != 1);
        }
    });
    EXPECT_EQ(wrong.load(), 0) << "jobs that did not run exactly once";
    EXPECT_TRUE(pool.waitIdle(kMustSucceedMs));
    EXPECT_EQ(pool.freeCount(), pool.threadCount());
}

TEST(TSYThreadPool, AHandOffReachesAWorkerAwakeOrAsleep)
{
    // The next job follows the last one at once (its worker still spinning), after a pause around
    // the end of the spin, or long after (asleep): each must run.
    const struct {
        const char* name;
        std::chrono::microseconds pause;
    } rows[] = {
        {"at once", std::chrono::microseconds(0)},
        {"as the spin ends", std::chrono::microseconds(40)},
        {"asleep", std::chrono::microseconds(3000)},
    };
    TSYThreadPoolImpl pool(4);
    for (const auto& row : rows) {
        for (int i = 0; i < 50; ++i) {
            TessarayEvent done;
            pool.acquire()->run(&done, &setEvent);
            ASSERT_EQ(done.wait(kMustSucceedMs), TSY_OK) << row.name << ", job " << i;
            if (row.pause.count())
                std::this_thread::sleep_for(row.pause);
        }
    }
    EXPECT_TRUE(pool.waitIdle(kMustSucceedMs));
}

TEST(TSYThreadPool, AcquiredThreadsRunTheirJobsTogetherRoundAfterRound)
{
    // Every job of a round waits for all the others to have started, so that a round ends only
    // when each acquired thread's job found a worker at once; rounds reuse the workers that
    // have just finished.
    constexpr int kThreads = 8;
    TSYThreadPoolImpl pool(kThreads);
    struct Round {
        std::atomic<int> started{0};
        TessarayEvent allStarted;
        std::atomic<int> met{0};
        std::atomic<int> left{kThreads};
        TessarayEvent done;
    };
    const auto job = [](void* arg) {
        auto* round = static_cast<Round*>(arg);
        if (round->started.fetch_add(1) + 1 == kThreads)
            round->allStarted.set();
        if (round->allStarted.wait(kMustSucceedMs) == TSY_OK) {
            round->met.fetch_add(1);
            round->allStarted.set(); // passed on: the event releases one waiter a set()
        }
        if (round->left.fetch_sub(1) == 1)
            round->done.set();
    };
    for (int r = 0; r < 20; ++r) {
        Round round;
        for (int i = 0; i < kThreads; ++i)
            pool.acquire()->run(&round, job);
        ASSERT_EQ(round.done.wait(kMustSucceedMs), TSY_OK) << "round " << r;
        EXPECT_EQ(round.met.load(), kThreads) << "round " << r;
        ASSERT_TRUE(pool.waitIdle(kMustSucceedMs)); // every thread free again: the pool never grows
    }
    EXPECT_EQ(pool.threadCount(), size_t{kThreads});
}

TEST(TSYThreadPool, ASecondRunAfterTheJobStartedRunsWhenAWorkerIsFree)
{
    // One thread, one worker: the second job finds no worker idle and waits for the first to end.
    TSYThreadPoolImpl pool(1);
    Gated first;
    TSYThread* thread = pool.acquire();
    thread->run(&first, &gatedJob);
    EXPECT_EQ(first.started.wait(kMustSucceedMs), TSY_OK);
    struct After {
        explicit After(Gated* earlier) : first(earlier) {}
        Gated* first;
        bool sawFirstFinished = false;
        TessarayEvent done;
    } second{&first};
    thread->run(&second, [](void* arg) {
        auto* self = static_cast<After*>(arg);
        self->sawFirstFinished = self->first->finished.load();
        self->done.set();
    });
    EXPECT_EQ(second.done.wait(kNothingHappensMs), TSY_E_EVENT_TIMEOUT) << "ran before a worker was free";
    first.gate.set();
    EXPECT_EQ(second.done.wait(kMustSucceedMs), TSY_OK);
    EXPECT_TRUE(second.sawFirstFinished);
    EXPECT_TRUE(pool.waitIdle(kMustSucceedMs));
    EXPECT_EQ(pool.freeCount(), 1u);
}

// Runs one job on each of four pool threads after lowering the descriptor limit so that almost
// none are left; exits 0 when every job ran.
int runOneJobPerThread()
{
    constexpr int kThreads = 4;
    std::atomic<int> count{0};
    {
        TSYThreadPoolImpl pool(kThreads);
        std::vector<TSYThread*> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.push_back(pool.acquire());
        for (TSYThread* thread : threads)
            thread->run(&count, [](void* arg) { static_cast<std::atomic<int>*>(arg)->fetch_add(1); });
        pool.waitIdle(kMustSucceedMs);
    }
    return count.load() == kThreads ? 0 : 1;
}

[[noreturn]] void runJobsWithFewDescriptors()
{
    // A first round with descriptors to spare lets the sanitizers' runtimes do their one-time
    // file work before the limit leaves them none.
    runOneJobPerThread();
    const int lowestFree = dup(0);
    close(lowestFree);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = rlim_t(lowestFree + 3);
    setrlimit(RLIMIT_NOFILE, &limit);
    std::_Exit(runOneJobPerThread());
}

TEST(TSYThreadPool, ThreadsRunTheirJobsWithFewDescriptorsLeft)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runJobsWithFewDescriptors(), ::testing::ExitedWithCode(0), "");
}

TEST(TSYThreadPool, AcquireFromManyThreads)
{
    TSYThreadPoolImpl pool(16);
    constexpr int kCallers = 4;
    constexpr int kEach = 200;
    std::atomic<int> count{0};
    onCallers(kCallers, [&] {
        for (int i = 0; i < kEach; ++i) {
            TessarayEvent done;
            struct Job {
                std::atomic<int>* count;
                TessarayEvent* done;
            } job{&count, &done};
            pool.acquire()->run(&job, [](void* arg) {
                auto* j = static_cast<Job*>(arg);
                j->count->fetch_add(1);
                j->done->set();
            });
            EXPECT_EQ(done.wait(kMustSucceedMs), TSY_OK);
        }
    });
    EXPECT_EQ(count.load(), kCallers * kEach);
    EXPECT_TRUE(pool.waitIdle(kMustSucceedMs));
}

// Destroying the pool while a job runs waits for the job instead of freeing under it.
TEST(TSYThreadPool, DestructionWaitsForRunningJobs)
{
    auto pool = std::make_unique<TSYThreadPoolImpl>(4);
    Gated job;
    pool->acquire()->run(&job, &gatedJob);
    pool->acquire(); // taken, never given a job: does not hold up the destruction
    EXPECT_EQ(job.started.wait(kMustSucceedMs), TSY_OK);
    TessarayEvent destroyed;
    std::thread destroyer([&] {
        pool.reset();
        destroyed.set();
    });
    EXPECT_EQ(destroyed.wait(kNothingHappensMs), TSY_E_EVENT_TIMEOUT) << "the pool went away under a running job";
    job.gate.set();
    EXPECT_EQ(destroyed.wait(kMustSucceedMs), TSY_OK);
    destroyer.join();
    EXPECT_TRUE(job.finished.load());
}
