// The exclusive locks (critical section, mutex with owner death, reader/writer lock).

#include "base/TessarayCritSec.h"
#include "base/TessarayEvent.h"
#include "base/TessarayMutex.h"
#include "base/TessaraySRWLock.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Several threads add under the lock; a lost update or a data race (ThreadSanitizer) fails.
template <class Lock>
void expectMutualExclusion(Lock& lock)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 5000;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                std::lock_guard<TessarayLock> hold(lock);
                ++counter;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, kThreads * kRounds);
}

} // namespace

TEST(TessarayCritSec, ExcludesOtherThreadsThroughTheLockInterface)
{
    TessarayCritSec section;
    expectMutualExclusion(section);
}

TEST(TessarayCritSec, OwnerEntersAgainAndMustLeaveAsOften)
{
    TessarayCritSec section;
    section.lock();
    section.lock(); // re-entered by its owner: no deadlock
    TessarayEvent entered;
    std::thread other([&] {
        section.lock();
        entered.set();
        section.unlock();
    });
    section.unlock();
    EXPECT_EQ(entered.wait(kNothingHappensMs), TSY_E_EVENT_TIMEOUT) << "left once, still held once";
    section.unlock();
    EXPECT_EQ(entered.wait(kMustSucceedMs), TSY_OK);
    other.join();
}

TEST(TessarayMutex, ExcludesOtherThreads)
{
    TessarayMutex mutex;
    ASSERT_TRUE(mutex.hasHandle());
    expectMutualExclusion(mutex);
}

TEST(TessarayMutex, OwnerDeathIsReportedOnceThenTheMutexIsUsable)
{
    TessarayMutex mutex;
    std::thread owner([&] { EXPECT_EQ(mutex.wait(), TSY_OK); }); // ends without releasing
    owner.join();

    // Taken from the dead owner: reported as a failed wait, but the caller owns it now.
    EXPECT_EQ(mutex.wait(), TSY_E_MUTEX_WAIT_FAILED);
    EXPECT_EQ(mutex.wait(), TSY_OK) << "recursive for its owner";
    EXPECT_EQ(mutex.release(), TSY_OK);
    EXPECT_EQ(mutex.release(), TSY_OK);

    TessarayResult later = TSY_E_FAIL;
    std::thread next([&] {
        later = mutex.wait();
        mutex.release();
    });
    next.join();
    EXPECT_EQ(later, TSY_OK);
    EXPECT_EQ(mutex.wait(), TSY_OK);
    EXPECT_EQ(mutex.release(), TSY_OK);
}

TEST(TessaraySRWLock, ExcludesWritersAndAdmitsReadersTogether)
{
    TessaraySRWLock lock;
    expectMutualExclusion(lock);

    // Two shared holds at once: each reader waits, while holding, for the other to hold too.
    TessarayEvent firstHolds;
    TessarayEvent secondHolds;
    TessarayResult firstSaw = TSY_E_FAIL;
    TessarayResult secondSaw = TSY_E_FAIL;
    std::thread first([&] {
        lock.lockShared();
        firstHolds.set();
        firstSaw = secondHolds.wait(kMustSucceedMs);
        lock.unlockShared();
    });
    std::thread second([&] {
        lock.lockShared();
        secondHolds.set();
        secondSaw = firstHolds.wait(kMustSucceedMs);
        lock.unlockShared();
    });
    first.join();
    second.join();
    EXPECT_EQ(firstSaw, TSY_OK);
    EXPECT_EQ(secondSaw, TSY_OK);

    // A writer keeps readers out until it leaves.
    lock.lock();
    TessarayEvent readerIn;
    std::thread reader([&] {
        lock.lockShared();
        readerIn.set();
        lock.unlockShared();
    });
    EXPECT_EQ(readerIn.wait(kNothingHappensMs), TSY_E_EVENT_TIMEOUT);
    lock.unlock();
    EXPECT_EQ(readerIn.wait(kMustSucceedMs), TSY_OK);
    reader.join();
}
