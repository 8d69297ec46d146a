#include "../../support/Waiting.h"

#include "sdk/vcard/CallbackWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vcard;

// A job may stop its own worker (a client that closes its stream from a callback); a stop from
// another thread meanwhile must still wait for that job to end.
TEST(CallbackWorker, StopFromAnotherThreadWaitsForAJobThatStoppedItsOwnWorker)
{
    CallbackWorker worker("test", 4);
    std::atomic<bool> stoppedItself{false};
    std::atomic<bool> jobDone{false};
    ASSERT_TRUE(worker.post([&] {
        worker.stop();
        stoppedItself.store(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(kNothingHappensMs));
        jobDone.store(true);
    }));
    ASSERT_TRUE(spinUntil([&] { return stoppedItself.load(); }));
    worker.stop();
    EXPECT_TRUE(jobDone.load());
    EXPECT_FALSE(worker.post([] {}));
}
