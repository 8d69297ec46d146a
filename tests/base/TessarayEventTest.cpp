// Auto-reset events, and wait-any / wait-all over several events.

#include "base/TessarayEvent.h"
#include "base/TessarayEventWait.h"
#include "base/TessarayEventWords.h"
#include "../support/Waiting.h"

#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct EventStep {
    char op; // 's' set, 'r' reset, 'w' wait(0)
    TessarayResult expected;
};

// The steps of a row run in order on one event, so each expected result depends on what the
// earlier steps left behind.
struct EventRow {
    const char* name;
    std::vector<EventStep> steps;
};

} // namespace

TEST(TessarayEvent, AutoResetSequences)
{
    const EventRow rows[] = {
        {"a clear event times out at once", {{'w', TSY_E_EVENT_TIMEOUT}}},
        {"one set releases one wait", {{'s', TSY_OK}, {'w', TSY_OK}, {'w', TSY_E_EVENT_TIMEOUT}}},
        {"a second set on a signalled event leaves one signal",
         {{'s', TSY_OK}, {'s', TSY_OK}, {'w', TSY_OK}, {'w', TSY_E_EVENT_TIMEOUT}}},
        {"reset clears a signalled event", {{'s', TSY_OK}, {'r', TSY_OK}, {'w', TSY_E_EVENT_TIMEOUT}}},
        {"reset on a clear event", {{'r', TSY_OK}, {'w', TSY_E_EVENT_TIMEOUT}}},
        {"signalled again after a wait", {{'s', TSY_OK}, {'w', TSY_OK}, {'s', TSY_OK}, {'w', TSY_OK}}},
    };
    for (const auto& row : rows) {
        // Each row gets a new event, so a signal left over by one row cannot reach the next.
        TessarayEvent event;
        for (size_t i = 0; i < row.steps.size(); ++i) {
            const EventStep& step = row.steps[i];
            // Any letter other than 's' and 'r' runs as a wait. The row with steps s, s, w, w
            // shows the auto-reset rule: the two sets leave one signal, the first wait takes it
            // and the second times out.
            const TessarayResult got = step.op == 's' ? event.set() : step.op == 'r' ? event.reset() : event.wait(0);
            EXPECT_EQ(got, step.expected) << row.name << ", step " << i;
        }
    }
}

TEST(TessarayEvent, TimedWaitOnAClearEventTimesOut)
{
    TessarayEvent event;
    EXPECT_EQ(event.wait(30), TSY_E_EVENT_TIMEOUT);
}

TEST(TessarayEvent, OneSetReleasesOneOfTwoWaiters)
{
    TessarayEvent event;
    TessarayEvent released;
    // Counted before released is set, so once the test has seen released, the count already
    // includes that waiter.
    std::atomic<int> count{0};
    auto waiter = [&] {
        if (event.wait(kMustSucceedMs) == TSY_OK) {
            ++count;
            released.set();
        }
    };
    std::thread a(waiter);
    std::thread b(waiter);
    // The set may come before either thread has reached its wait; the signal then stays until the
    // first of them takes it.
    event.set();
    EXPECT_EQ(released.wait(kMustSucceedMs), TSY_OK);
    EXPECT_EQ(released.wait(kNothingHappensMs), TSY_E_EVENT_TIMEOUT) << "a second waiter was released";
    EXPECT_EQ(count.load(), 1);
    // The second set must come after the first signal was taken, which the wait on released has
    // shown. Two sets in a row could merge into one signal and leave a waiter behind.
    event.set();
    EXPECT_EQ(released.wait(kMustSucceedMs), TSY_OK);
    a.join();
    b.join();
    EXPECT_EQ(count.load(), 2);
}

TEST(TessarayEvent, SetFromAnotherThreadEndsAnUnlimitedWait)
{
    TessarayEvent event;
    // A plain int on purpose: only the set and the wait order the write before the read, because
    // the join comes after the payload is checked.
    int payload = 0;
    std::thread setter([&] {
        payload = 42; // published by the set
        event.set();
    });
    EXPECT_EQ(event.wait(TSY_INFINITE), TSY_OK);
    EXPECT_EQ(payload, 42);
    setter.join();
}

namespace {

struct MultiRow {
    const char* name;
    std::array<bool, 3> signalled;
    // The index of the event taken (0 to 2) for wait-any, TSY_OK for wait-all, or an error code
    // for either.
    TessarayResult expected;
    std::array<bool, 3> stillSignalled;
};

void runMultiRows(const std::vector<MultiRow>& rows, bool waitAll)
{
    for (const auto& row : rows) {
        std::array<TessarayEvent, 3> events;
        TessarayEvent* const list[] = {&events[0], &events[1], &events[2]};
        for (size_t i = 0; i < 3; ++i) {
            if (row.signalled[i])
                events[i].set();
        }
        // With a timeout of 0 the outcome rests only on the signals set above, since no other
        // thread touches these events.
        const TessarayResult got = waitAll ? waitForAllEvents(list, 0) : waitForAnyEvent(list, 0);
        EXPECT_EQ(got, row.expected) << row.name;
        for (size_t i = 0; i < 3; ++i) {
            // The probe itself takes the signal it finds, so each event is probed once, and only
            // after the wait under test.
            EXPECT_EQ(events[i].wait(0), row.stillSignalled[i] ? TSY_OK : TSY_E_EVENT_TIMEOUT)
                << row.name << ", event " << i;
        }
    }
}

} // namespace

TEST(TessarayEventWait, WaitAnyLowestIndexWins)
{
    runMultiRows(
        {
            {"none signalled", {false, false, false}, TSY_E_EVENT_TIMEOUT, {false, false, false}},
            {"only the last", {false, false, true}, 2, {false, false, false}},
            {"two: the lower one is taken", {false, true, true}, 1, {false, false, true}},
            {"all: index 0", {true, true, true}, 0, {false, true, true}},
            {"first and last", {true, false, true}, 0, {false, false, true}},
        },
        false);
}

TEST(TessarayEventWait, WaitAllTakesAllOrNothing)
{
    runMultiRows(
        {
            {"none signalled", {false, false, false}, TSY_E_EVENT_TIMEOUT, {false, false, false}},
            {"two of three are not consumed", {true, false, true}, TSY_E_EVENT_TIMEOUT, {true, false, true}},
            {"all signalled: all consumed", {true, true, true}, TSY_OK, {false, false, false}},
        },
        true);
}

// Also with more events than the system sleeps on at once.
// Also as on a kernel without the multi-word wait, which sleeps on the first word alone.
class WaitWakesForEventsSetLater : public testing::TestWithParam<bool> {
protected:
    // The switch is shared by the whole process, so TearDown has to turn it back on or later tests
    // would run with the other way of waiting.
    void SetUp() override { TessarayEventWords::multiWordWait = GetParam(); }
    void TearDown() override { TessarayEventWords::multiWordWait = true; }
};

TEST_P(WaitWakesForEventsSetLater, AnyAndAll)
{
    // The pointers collected below stay valid because the vector has its full size from the start
    // and never grows.
    for (size_t count : {size_t(3), size_t(200)}) {
        std::vector<TessarayEvent> events(count);
        std::vector<TessarayEvent*> list;
        for (auto& event : events)
            list.push_back(&event);
        // Only the last event is set, so the expected index is 2 for 3 events and 199 for 200. A
        // wait that watched just the front of the list would miss it.
        std::thread last([&] { events.back().set(); });
        EXPECT_EQ(waitForAnyEvent(list, kMustSucceedMs), TessarayResult(count - 1)) << count << " events";
        // The wait-any has consumed the only signal, so every event is clear again when the second
        // half starts.
        last.join();
        // Set from back to front, so the first event is signalled last and the wait-all cannot
        // finish before it.
        std::thread all([&] {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                it->set();
        });
        EXPECT_EQ(waitForAllEvents(list, kMustSucceedMs), TSY_OK) << count << " events";
        all.join();
        for (auto& event : events)
            EXPECT_EQ(event.wait(0), TSY_E_EVENT_TIMEOUT);
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, WaitWakesForEventsSetLater, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "MultiWordWait" : "FirstWordInSlices");
                         });

// A waiter may destroy its event as soon as the wait returns: set() must not touch the event
// after the step that signals it (the sanitizer build sees any later touch).
TEST(TessarayEvent, AWaiterMayDestroyTheEventAsSoonAsItIsSet)
{
    // Repeated so that the set and the delete meet in many different timings.
    for (int round = 0; round < 200; ++round) {
        auto* event = new TessarayEvent;
        TessarayEvent started;
        std::thread waiter([event, &started] {
            started.set();
            EXPECT_EQ(event->wait(kMustSucceedMs), TSY_OK);
            delete event;
        });
        started.wait(kMustSucceedMs);
        // The last use of the event on this thread; from here on the waiter may already have
        // deleted it.
        event->set();
        waiter.join();
    }
}

TEST(TessarayEventWait, WaitAllWaitsForTheLastEvent)
{
    std::array<TessarayEvent, 3> events;
    TessarayEvent* const list[] = {&events[0], &events[1], &events[2]};
    events[1].set();
    TessarayEvent setterMayGoOn;
    std::thread setter([&] {
        events[0].set();
        // Holds back the last signal until the first wait-all has timed out.
        setterMayGoOn.wait(kMustSucceedMs);
        events[2].set();
    });
    // The timed-out wait must leave events 0 and 1 signalled: nobody sets them again, so the
    // second wait-all can only succeed if they were kept.
    EXPECT_EQ(waitForAllEvents(list, kNothingHappensMs), TSY_E_EVENT_TIMEOUT);
    setterMayGoOn.set();
    EXPECT_EQ(waitForAllEvents(list, kMustSucceedMs), TSY_OK);
    setter.join();
    for (auto& event : events)
        EXPECT_EQ(event.wait(0), TSY_E_EVENT_TIMEOUT);
}

TEST(TessarayEventWait, WaitAllSharedWithAWaitAnyLosesNothing)
{
    // Two threads compete for the same events, one waiting for all, one for any; each round the
    // setter signals all three. Every signal is taken exactly once.
    constexpr int kRounds = 200;
    std::array<TessarayEvent, 3> events;
    TessarayEvent* const list[] = {&events[0], &events[1], &events[2]};
    TessarayEvent roundDone;
    std::atomic<int> taken{0};
    std::atomic<bool> stop{false};
    std::thread anyWaiter([&] {
        while (!stop.load()) {
            // The short timeout lets the loop look at stop again when no signal comes.
            const TessarayResult got = waitForAnyEvent(list, 1);
            if (got >= 0) {
                taken += 1;
                roundDone.set();
            }
        }
    });
    int allTaken = 0;
    for (int round = 0; round < kRounds; ++round) {
        // All three events are clear here, because the round before ended only once its three
        // signals were counted. No set can therefore merge with an older signal.
        for (auto& event : events)
            event.set();
        // A failed wait-all has taken nothing, so nothing is added for it.
        if (waitForAllEvents(list, 0) == TSY_OK) {
            allTaken += 3;
            continue;
        }
        // The any-waiter got in first; take the rest one by one.
        while (taken.load() + allTaken < 3 * (round + 1)) {
            // Wait-any, because this thread does not know which events the other one took. In
            // round 0 the target is 3: if the other thread took one signal, two are left for
            // whichever thread comes first.
            const TessarayResult got = waitForAnyEvent(list, 1);
            if (got >= 0)
                allTaken += 1;
        }
    }
    stop.store(true);
    anyWaiter.join();
    // The loop above stops at the target or beyond it, so this exact comparison is what catches a
    // signal taken twice.
    EXPECT_EQ(taken.load() + allTaken, 3 * kRounds);
    for (auto& event : events)
        EXPECT_EQ(event.wait(0), TSY_E_EVENT_TIMEOUT);
}

TEST(TessarayEventWait, RefusedLists)
{
    TessarayEvent a;
    TessarayEvent b;
    EXPECT_EQ(waitForAnyEvent({&a, nullptr}, 0), TSY_E_EVENT_NO_HANDLE);
    EXPECT_EQ(waitForAllEvents({nullptr}, 0), TSY_E_EVENT_NO_HANDLE);
    EXPECT_EQ(waitForAnyEvent(std::span<TessarayEvent* const>(), 0), TSY_E_EVENT_WAIT_FAILED);
    // An auto-reset event holds one signal, which cannot satisfy two places in a wait-all, so the
    // list is refused instead of timing out.
    EXPECT_EQ(waitForAllEvents({&a, &b, &a}, 0), TSY_E_EVENT_WAIT_FAILED);
    a.set();
    EXPECT_EQ(waitForAnyEvent({&a, &a}, 0), 0) << "a repeated event is fine for wait-any";
}

TEST(TessarayEventWait, TimedWaitAllTimesOutWithoutTakingTheSignalledEvent)
{
    TessarayEvent a;
    TessarayEvent b;
    b.set();
    // Unlike the rows with a timeout of 0, this wait has time to sleep while b is signalled, and
    // must still not take b's signal on its way out.
    EXPECT_EQ(waitForAllEvents({&a, &b}, 30), TSY_E_EVENT_TIMEOUT);
    EXPECT_EQ(b.wait(0), TSY_OK) << "not consumed by the timed-out wait-all";
}
