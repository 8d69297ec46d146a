// The threaded base: instances on the pool, results in push order, the stop wait, the bounded
// arrival queue, and a filter that outlives an instance still at work after teardown.

#include "FilterTestSupport.h"
#include "ScriptedFilters.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>

namespace {

std::vector<uint64_t> sequence(uint64_t count)
{
    std::vector<uint64_t> ids(count);
    std::iota(ids.begin(), ids.end(), 0);
    return ids;
}

void pushFrames(TessarayFilter& filter, uint64_t first, uint64_t count)
{
    for (uint64_t id = first; id < first + count; ++id)
        filter.push(std::make_shared<TessarayFrame>(id));
}

TEST(ThreadedFilter, ProcessesFiveAtOnceAndDeliversInPushOrder)
{
    Gates gates;
    auto filter = std::make_shared<ScriptedThreadedFilter>(5, 1, "Threaded", unchanged, &gates);
    auto sink = std::make_shared<RecordingSink>("Sink");
    buildAndRun(filter, {sink});

    pushFrames(*filter, 0, 8);
    ASSERT_TRUE(waitUntil([&] { return filter->running == 5; }));
    EXPECT_EQ(filter->queuedFrames(), 8u);

    gates.open(4); // the fifth finishes first and waits for the four before it
    ASSERT_TRUE(waitUntil([&] { return filter->processed == 1; }));
    EXPECT_EQ(sink->count(), 0u);
    for (uint64_t id : {3, 2, 1, 0})
        gates.open(id);
    ASSERT_TRUE(waitUntil([&] { return sink->count() == 5; }));
    gates.openAll();
    ASSERT_TRUE(waitWhileProgressing([&] { return sink->count() == 8; }, [&] { return sink->count(); }));
    EXPECT_EQ(sink->ids(), sequence(8));
    EXPECT_EQ(filter->peakRunning, 5);
    EXPECT_TRUE(filter->stop());
}

TEST(ThreadedFilter, SkipsEmptyResultsAndDeliversTheRest)
{
    auto filter = std::make_shared<ScriptedThreadedFilter>(3, 1, "Threaded", [](std::shared_ptr<TessarayFrame> frame) {
        return frame->frameId() % 3 == 1 ? nullptr : frame;
    });
    auto sink = std::make_shared<RecordingSink>("Sink");
    buildAndRun(filter, {sink});
    pushFrames(*filter, 0, 9);
    ASSERT_TRUE(waitWhileProgressing([&] { return filter->processed == 9 && filter->queuedFrames() == 0; },
                                     [&] { return std::pair(filter->processed.load(), filter->queuedFrames()); }));
    EXPECT_EQ(sink->ids(), (std::vector<uint64_t>{0, 2, 3, 5, 6, 8}));
}

TEST(ThreadedFilter, PassesFramesUnprocessedWhileDisabled)
{
    auto filter = std::make_shared<ScriptedThreadedFilter>(2, 1, "Threaded", [](auto) { return nullptr; });
    auto sink = std::make_shared<RecordingSink>("Sink");
    buildAndRun(filter, {sink});
    ASSERT_TRUE(filter->disable());
    pushFrames(*filter, 0, 4);
    ASSERT_TRUE(waitUntil([&] { return sink->count() == 4; }));
    EXPECT_EQ(filter->processed, 0);
}

TEST(ThreadedFilter, ProcessesWhileOpenAndDropsAtDelivery)
{
    auto filter = std::make_shared<ScriptedThreadedFilter>(2, 1, "Threaded", unchanged);
    auto sink = std::make_shared<RecordingSink>("Sink");
    ASSERT_TRUE(filter->open(nullptr));
    ASSERT_TRUE(sink->open(nullptr));
    ASSERT_TRUE(filter->attach(sink, 0));
    LogCapture log;
    EXPECT_TRUE(filter->push(std::make_shared<TessarayFrame>(1)));
    ASSERT_TRUE(waitUntil([&] { return filter->processed == 1 && filter->queuedFrames() == 0; }));
    EXPECT_EQ(countOf(log.text(), "Threaded: received push when not running"), 1);
    EXPECT_EQ(sink->count(), 0u);
}

TEST(ThreadedFilter, StopWithoutBusyInstancesDoesNotWait)
{
    auto filter = std::make_shared<ScriptedThreadedFilter>(2, 0, "Threaded", unchanged);
    ASSERT_TRUE(filter->open(nullptr));
    ASSERT_TRUE(filter->run());
    LogCapture log;
    EXPECT_TRUE(filter->stop());
    EXPECT_EQ(log.text().find("busy instance"), std::string::npos);
}

// The output managers tear a graph down whatever stop() answered. The instance that was still
// at work finishes later, its result is dropped, and the filter goes only after it.
TEST(ThreadedFilter, OutlivesAnInstanceStillAtWorkAfterTeardown)
{
    Gates gates;
    auto filter = std::make_shared<ScriptedThreadedFilter>(5, 1, "Threaded", unchanged, &gates);
    auto sink = std::make_shared<RecordingSink>("Sink");
    buildAndRun(filter, {sink});
    pushFrames(*filter, 0, 1);
    ASSERT_TRUE(waitUntil([&] { return filter->running == 1; }));

    LogCapture log;
    EXPECT_FALSE(filter->stop());
    EXPECT_EQ(filter->state(), FilterState::Open);
    EXPECT_TRUE(filter->close());
    EXPECT_EQ(*filter->instancesAlive, 1); // only the busy one is left
    EXPECT_TRUE(filter->detachAll());
    const std::string text = log.text();
    EXPECT_EQ(countOf(text, "Threaded: waiting for 1 busy instance(s) to stop..."), 1) << text;
    EXPECT_EQ(countOf(text, "Threaded: timed out waiting for busy instance(s) to stop"), 1) << text;

    auto instancesAlive = filter->instancesAlive;
    std::weak_ptr<TessarayFilter> watch = filter;
    filter.reset();
    EXPECT_FALSE(watch.expired()); // the job still holds it
    gates.openAll();
    // The reference goes before the destructor has run.
    EXPECT_TRUE(waitUntil([&] { return watch.expired() && *instancesAlive == 0; }));
    EXPECT_EQ(sink->count(), 0u);
}

// An instance still at work after a stop that timed out was made with the old settings: after
// a reopen it must not come back. It goes when done, with its frame of the old run, and every
// frame of the new run is processed by the one instance made with the new settings.
TEST(ThreadedFilter, ReopenedAfterATimedOutStopUsesOnlyInstancesOfTheNewSettings)
{
    Gates gates;
    auto filter = std::make_shared<ScriptedThreadedFilter>(1, 1, "Threaded", unchanged, &gates);
    auto sink = std::make_shared<RecordingSink>("Sink");
    const TessarayFilterSettings before, after;
    ASSERT_TRUE(filter->open(&before));
    ASSERT_TRUE(sink->open(nullptr));
    ASSERT_TRUE(filter->attach(sink, 0));
    ASSERT_TRUE(filter->run());
    pushFrames(*filter, 0, 1);
    ASSERT_TRUE(waitUntil([&] { return filter->running == 1; }));
    {
        LogCapture quiet;
        EXPECT_FALSE(filter->stop());
    }
    ASSERT_TRUE(filter->close());

    ASSERT_TRUE(filter->open(&after));
    ASSERT_TRUE(sink->open(nullptr));
    ASSERT_TRUE(filter->run());
    pushFrames(*filter, 1, 2); // frame 1 to the new instance, frame 2 waits
    ASSERT_TRUE(waitUntil([&] { return filter->running == 2; }));
    EXPECT_EQ(filter->queuedFrames(), 2u);
    gates.open(0);
    ASSERT_TRUE(waitUntil([&] { return *filter->instancesAlive == 1; }));
    gates.openAll();
    ASSERT_TRUE(waitUntil([&] { return sink->count() == 2 && filter->queuedFrames() == 0; }));
    EXPECT_EQ(sink->ids(), (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(filter->settingsUsedFor(1), &after);
    EXPECT_EQ(filter->settingsUsedFor(2), &after);
    EXPECT_EQ(*filter->instancesAlive, 1);
}

// A null frame would take an instance that never comes back and hold every later result.
TEST(ThreadedFilter, RefusesANullFrameAndKeepsWorking)
{
    auto filter = std::make_shared<ScriptedThreadedFilter>(1, 1, "Threaded", unchanged);
    auto sink = std::make_shared<RecordingSink>("Sink");
    buildAndRun(filter, {sink});
    LogCapture log;
    EXPECT_FALSE(filter->push(nullptr));
    EXPECT_EQ(countOf(log.text(), "Threaded: null frame refused"), 1);
    EXPECT_EQ(filter->queuedFrames(), 0u);
    pushFrames(*filter, 1, 2);
    ASSERT_TRUE(waitUntil([&] { return sink->count() == 2; }));
    EXPECT_EQ(sink->ids(), (std::vector<uint64_t>{1, 2}));
}

TEST(ThreadedFilter, StopReturnsOnceTheBusyInstancesAreDone)
{
    Gates gates;
    auto filter = std::make_shared<ScriptedThreadedFilter>(2, 0, "Threaded", unchanged, &gates);
    ASSERT_TRUE(filter->open(nullptr));
    ASSERT_TRUE(filter->run());
    pushFrames(*filter, 0, 2);
    ASSERT_TRUE(waitUntil([&] { return filter->running == 2; }));
    gates.openAll();
    LogCapture log;
    EXPECT_TRUE(filter->stop());
    EXPECT_TRUE(waitUntil([&] { return filter->processed == 2; }));
}

// A filter whose instances all failed still opens; what is pushed into it waits, up to the
// queue's bound, and every frame past it is counted as dropped, with one line per run of drops.
TEST(ThreadedFilter, BoundsTheQueueOfAFilterWithoutInstances)
{
    auto filter = std::make_shared<ScriptedThreadedFilter>(2, 0, "Threaded", unchanged, nullptr, true);
    ASSERT_TRUE(filter->open(nullptr));
    EXPECT_EQ(*filter->instancesAlive, 0);
    ASSERT_TRUE(filter->run());
    ReleaseTally tally(TessarayThreadedFilter::kMaxQueuedFrames + 3);
    LogCapture log;
    int refused = 0;
    for (uint64_t id = 0; id < TessarayThreadedFilter::kMaxQueuedFrames + 3; ++id)
        refused += filter->push(std::make_shared<CountedFrame>(id, tally)) ? 0 : 1;
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(filter->droppedFrames(), 3u);
    EXPECT_EQ(filter->queuedFrames(), TessarayThreadedFilter::kMaxQueuedFrames);
    EXPECT_EQ(countOf(log.text(), "frame dropped"), 1);
    for (uint64_t id = TessarayThreadedFilter::kMaxQueuedFrames; id < tally.releases.size(); ++id)
        EXPECT_EQ(tally.releases[id], 1); // dropped frames are released at once
    filter.reset();
    for (const auto& released : tally.releases)
        EXPECT_EQ(released, 1);
}

TEST(ThreadedFilter, KeepsOrderAcrossDropsWhenAFrameHoldsTheQueueBack)
{
    Gates gates; // every frame but frame 1 passes at once
    gates.open(0);
    auto filter = std::make_shared<ScriptedThreadedFilter>(3, 1, "Threaded", unchanged, &gates);
    auto sink = std::make_shared<RecordingSink>("Sink");
    buildAndRun(filter, {sink});
    for (uint64_t id = 2; id < 60; ++id)
        gates.open(id);
    pushFrames(*filter, 0, 60);
    gates.open(1);
    ASSERT_TRUE(waitUntil([&] { return filter->queuedFrames() == 0; }));
    const std::vector<uint64_t> ids = sink->ids();
    EXPECT_EQ(ids.size() + filter->droppedFrames(), 60u);
    EXPECT_GE(ids.size(), TessarayThreadedFilter::kMaxQueuedFrames);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

} // namespace
