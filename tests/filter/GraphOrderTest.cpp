// A tree of serial and threaded filters under load on the pool: thousands of frames, each node
// taking a random time per frame, some nodes making new frames. Every attached sink receives
// every frame in arrival order, and every frame object is released exactly once.

#include "FilterTestSupport.h"
#include "ScriptedFilters.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr uint64_t kFrames = 3000;

// A random pause of up to 100 microseconds, then the frame itself or a member-wise copy.
FrameWork jitter(bool copies)
{
    return [copies](std::shared_ptr<TessarayFrame> frame) -> std::shared_ptr<TessarayFrame> {
        thread_local std::minstd_rand random(std::random_device{}());
        const auto pause = std::chrono::microseconds(random() % 100);
        for (const auto end = std::chrono::steady_clock::now() + pause; std::chrono::steady_clock::now() < end;)
            std::this_thread::yield();
        if (copies)
            return std::make_shared<CountedFrame>(static_cast<const CountedFrame&>(*frame));
        return frame;
    };
}

TEST(FilterGraph, EveryLeafReceivesEveryFrameInArrivalOrder)
{
    ReleaseTally tally(kFrames);
    std::vector<std::shared_ptr<RecordingSink>> sinks;
    for (const char* name : {"SinkA", "SinkB", "SinkC", "SinkD"})
        sinks.push_back(std::make_shared<RecordingSink>(name));
    // head (serial tee) -> A (threaded, 3) -> SinkA, SinkB
    //                   -> B (serial)      -> C (threaded, 4, copies) -> D (threaded, 2) -> SinkC
    //                                                                 -> SinkD
    auto head = std::make_shared<ScriptedSerialFilter>(2, "Head", unchanged);
    auto a = std::make_shared<ScriptedThreadedFilter>(3, 2, "A", jitter(false));
    auto b = std::make_shared<ScriptedSerialFilter>(1, "B", jitter(false));
    auto c = std::make_shared<ScriptedThreadedFilter>(4, 2, "C", jitter(true));
    auto d = std::make_shared<ScriptedThreadedFilter>(2, 1, "D", jitter(true));
    const std::vector<std::shared_ptr<TessarayFilter>> nodes{head, a, b, c, d, sinks[0], sinks[1], sinks[2], sinks[3]};
    for (const auto& node : nodes)
        ASSERT_TRUE(node->open(nullptr));
    ASSERT_TRUE(head->attach(a, 0));
    ASSERT_TRUE(head->attach(b, 1));
    ASSERT_TRUE(a->attach(sinks[0], 0));
    ASSERT_TRUE(a->attach(sinks[1], 1));
    ASSERT_TRUE(b->attach(c, 0));
    ASSERT_TRUE(c->attach(d, 0));
    ASSERT_TRUE(c->attach(sinks[3], 1));
    ASSERT_TRUE(d->attach(sinks[2], 0));
    ASSERT_TRUE(head->run());

    // Frames arrive as fast as the graph takes them, never faster than its queues hold.
    const std::vector<ScriptedThreadedFilter*> threaded{a.get(), c.get(), d.get()};
    auto held = [&] {
        size_t frames = 0;
        for (auto* filter : threaded)
            frames += filter->queuedFrames();
        return frames;
    };
    for (uint64_t id = 0; id < kFrames; ++id) {
        ASSERT_TRUE(waitUntil([&] { return held() < TessarayThreadedFilter::kMaxQueuedFrames / 2; }));
        head->push(std::make_shared<CountedFrame>(id, tally));
    }
    const auto delivered = [&] {
        size_t frames = 0;
        for (const auto& sink : sinks)
            frames += sink->count();
        return frames;
    };
    const auto allDelivered = [&] {
        return std::all_of(sinks.begin(), sinks.end(), [](auto& sink) { return sink->count() == kFrames; });
    };
    ASSERT_TRUE(waitWhileProgressing(allDelivered, delivered));

    ASSERT_TRUE(head->stop());
    ASSERT_TRUE(head->close());
    ASSERT_TRUE(head->detachAll());
    for (const auto& sink : sinks) {
        const std::vector<uint64_t> ids = sink->ids();
        for (uint64_t i = 0; i < kFrames; ++i)
            ASSERT_EQ(ids[i], i) << sink->name();
    }
    for (auto* filter : threaded) {
        EXPECT_EQ(filter->droppedFrames(), 0u);
        EXPECT_GT(filter->peakRunning, 0);
    }
    // A worker lets go of its last frame just after its instance is idle again.
    ASSERT_TRUE(waitUntil([&] {
        return tally.copiesAlive == 0 &&
               std::all_of(tally.releases.begin(), tally.releases.end(), [](auto& count) { return count > 0; });
    }));
    for (uint64_t id = 0; id < kFrames; ++id)
        ASSERT_EQ(tally.releases[id], 1) << "frame " << id;
}

} // namespace
