// Counting semaphores with a maximum count.

#include "base/TessarayEvent.h"
#include "base/TessaraySemaphore.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// No row can expect a negative previous count, so this value tells an output that was never
// written from one that was written as 0.
constexpr int32_t kUntouched = -777;

struct ReleaseRow {
    const char* name;
    int32_t initial;
    int32_t maximum;
    int32_t release;
    TessarayResult expected;
    int32_t expectedPrevious; // kUntouched: the output is left as it was
    // A value of -1 marks rows whose constructor arguments yield no handle, where there is no
    // count to drain.
    int32_t countAfter;       // successful wait(0) calls afterwards
};

} // namespace

TEST(TessaraySemaphore, ReleaseAgainstTheMaximum)
{
    const ReleaseRow rows[] = {
        {"full semaphore refuses and leaves the previous count", 1, 1, 1, TSY_E_SEMAPHORE_NO_HANDLE, kUntouched, 1},
        {"empty to full", 0, 1, 1, TSY_OK, 0, 1},
        {"several at once", 0, 5, 3, TSY_OK, 0, 3},
        {"up to the maximum exactly", 2, 5, 3, TSY_OK, 2, 5},
        {"one past the maximum", 3, 5, 3, TSY_E_SEMAPHORE_NO_HANDLE, kUntouched, 3},
        {"a release of 0 is refused", 0, 5, 0, TSY_E_SEMAPHORE_NO_HANDLE, kUntouched, 0},
        {"a negative release is refused", 2, 5, -1, TSY_E_SEMAPHORE_NO_HANDLE, kUntouched, 2},
        {"initial count above the maximum: no handle", 2, 1, 1, TSY_E_SEMAPHORE_NO_HANDLE, kUntouched, -1},
        {"maximum 0: no handle", 0, 0, 1, TSY_E_SEMAPHORE_NO_HANDLE, kUntouched, -1},
        {"negative initial count: no handle", -1, 4, 1, TSY_E_SEMAPHORE_NO_HANDLE, kUntouched, -1},
    };
    for (const auto& row : rows) {
        TessaraySemaphore semaphore(row.initial, row.maximum);
        int32_t previous = kUntouched;
        EXPECT_EQ(semaphore.release(row.release, &previous), row.expected) << row.name;
        EXPECT_EQ(previous, row.expectedPrevious) << row.name;
        // Without a handle even a wait of 0 reports the missing handle, not a timeout.
        if (row.countAfter < 0) {
            EXPECT_FALSE(semaphore.hasHandle()) << row.name;
            EXPECT_EQ(semaphore.wait(0), TSY_E_SEMAPHORE_NO_HANDLE) << row.name;
            continue;
        }
        for (int32_t i = 0; i < row.countAfter; ++i)
            EXPECT_EQ(semaphore.wait(0), TSY_OK) << row.name << ", wait " << i;
        // Draining exactly countAfter units and then timing out pins the count from both sides: 2
        // of 5 plus a release of 3 gives five successful waits, and the sixth times out.
        EXPECT_EQ(semaphore.wait(0), TSY_E_SEMAPHORE_TIMEOUT) << row.name;
    }
}

TEST(TessaraySemaphore, ReleaseWithoutPreviousCountOutput)
{
    TessaraySemaphore semaphore(0, 2);
    EXPECT_EQ(semaphore.release(2, nullptr), TSY_OK);
    // The count is already 2 of 2, so one more is refused; a null output is accepted on success
    // and on refusal.
    EXPECT_EQ(semaphore.release(1, nullptr), TSY_E_SEMAPHORE_NO_HANDLE);
}

TEST(TessaraySemaphore, ReleaseWakesAWaitingThread)
{
    TessaraySemaphore semaphore(0, 10);
    TessarayResult got = TSY_E_FAIL;
    TessarayEvent waiting;
    std::thread waiter([&] {
        // Set just before the wait, so release() may run before the waiter blocks. The result is
        // the same, because the count keeps the unit until it is taken.
        waiting.set();
        got = semaphore.wait(TSY_INFINITE);
    });
    EXPECT_EQ(waiting.wait(kMustSucceedMs), TSY_OK);
    EXPECT_EQ(semaphore.release(1, nullptr), TSY_OK);
    // The join orders the waiter's write to the plain variable got before the read below.
    waiter.join();
    EXPECT_EQ(got, TSY_OK);
    // The waiter took the only unit, so both the polling and the timed wait must run out.
    EXPECT_EQ(semaphore.wait(0), TSY_E_SEMAPHORE_TIMEOUT);
    EXPECT_EQ(semaphore.wait(20), TSY_E_SEMAPHORE_TIMEOUT);
}

// A waiter may destroy the semaphore as soon as its wait has returned, as it may a system
// semaphore: release() must be done with the object by then (ThreadSanitizer sees the difference).
TEST(TessaraySemaphore, WaiterMayDestroyItAtOnce)
{
    // Covers the unbounded and the timed wait.
    for (const uint32_t ms : {TSY_INFINITE, kMustSucceedMs}) {
        for (int round = 0; round < 10; ++round) {
            auto* semaphore = new TessaraySemaphore(0, 1);
            TessarayResult got = TSY_E_FAIL;
            std::thread waiter([&got, semaphore, ms] {
                got = semaphore->wait(ms);
                // From the release on, the waiter owns the object, so the test thread must not
                // touch it after release() returns.
                delete semaphore;
            });
            EXPECT_EQ(semaphore->release(1, nullptr), TSY_OK);
            waiter.join();
            EXPECT_EQ(got, TSY_OK) << "wait(" << ms << ")";
        }
    }
}
