#include "VideoIOTestSupport.h"
#include "../support/Waiting.h"

#include "videoio/CompositeOutputStreamer.h"
#include "videoio/RouteConnectors.h"
#include "videoio/SoftRoutingEngine.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace videoiotest;

namespace {

constexpr int32_t kInputA = 1, kOutputA = 6, kOutputB = 7;

// A routing implementation that writes down what the router hands it.
class RecordingRoutingImpl final : public TessarayRoutingImpl {
public:
    explicit RecordingRoutingImpl(TessarayVideoIODevice* device) : TessarayRoutingImpl(device, kCardRouting) {}
    void beginRouting() override { calls.push_back("begin"); }
    void route(int32_t source, const RouteTarget& target) override
    {
        calls.push_back(std::to_string(source) + ">" + std::to_string(target.destination) + (target.enabled ? "+" : "-"));
    }
    void commitRouting() override { calls.push_back("commit"); }
    std::vector<std::string> calls;
};

// An output whose stop waits for its frame-sync thread, as a card output does. The thread asks
// for one frame, and the source answers it only once stop is under way.
class ClockedStreamer final : public TessarayOutputStreamer {
public:
    explicit ClockedStreamer(uint64_t deviceIndex) : TessarayOutputStreamer(deviceIndex, 0, kVendorDeckLink, 0) {}
    ~ClockedStreamer() override
    {
        if (m_clock.joinable())
            m_clock.join();
    }

    int32_t run() override
    {
        m_clock = std::thread([this] {
            callback()->frameSync();
            std::lock_guard hold(m_lock);
            m_synced = true;
            m_changed.notify_all();
        });
        return 0;
    }
    // -1 when the frame-sync thread did not finish within the must-succeed limit.
    int32_t stop() override
    {
        std::unique_lock hold(m_lock);
        m_stopping = true;
        m_changed.notify_all();
        return m_changed.wait_for(hold, kMustSucceed, [&] { return m_synced; }) ? 0 : -1;
    }
    void waitUntilStopping()
    {
        std::unique_lock hold(m_lock);
        m_changed.wait(hold, [&] { return m_stopping; });
    }
    int32_t sendFrame(std::shared_ptr<TessarayFrame>) override
    {
        ++framesSent;
        return 0;
    }
    int32_t flush() override { return 0; }
    bool isRunning() override { return m_clock.joinable(); }
    TessarayVideoFrameBuffer* allocVideoFrame() override { return nullptr; }
    void freeVideoFrame(TessarayVideoFrameBuffer*) override {}

    std::atomic<int> framesSent{0};

private:
    std::thread m_clock;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_stopping = false;
    bool m_synced = false;
};

// The channel's source: it answers a frame sync by sending a frame through the composite.
class SendingSource final : public TessarayOutputStreamerCallback {
public:
    SendingSource(ClockedStreamer& streamer, CompositeOutputStreamer& composite)
        : m_streamer(streamer), m_composite(composite)
    {
    }
    void frameSync() override
    {
        m_streamer.waitUntilStopping();
        m_composite.sendFrame(nullptr);
    }

private:
    ClockedStreamer& m_streamer;
    CompositeOutputStreamer& m_composite;
};

std::vector<uint64_t> currents(const CompositeOutputStreamer& composite)
{
    std::vector<uint64_t> ids;
    for (uint64_t id = 0; id < 8; ++id) {
        if (composite.isCurrent(id))
            ids.push_back(id);
    }
    return ids;
}

} // namespace

TEST(RouteConnectors, NamesAndChannels)
{
    const struct {
        int32_t connector;
        const char* name;
        int32_t channel;
    } rows[] = {{0, "invalid", 0},  {1, "input_a", 0},  {5, "input_e", 4},  {6, "output_a", 0},
                {8, "output_c", 2}, {10, "output_e", 4}, {11, "invalid", 0}, {-3, "invalid", 0}};
    for (const auto& row : rows) {
        EXPECT_STREQ(connectorName(row.connector), row.name) << row.connector;
        EXPECT_EQ(connectorChannel(row.connector), row.channel) << row.connector;
    }
}

TEST(TessarayRouter, EditsTheCurrentTable)
{
    TessarayRouter router(nullptr);
    router.addRoute(kOutputA, kOutputA, false);
    router.addRoute(kOutputA, kOutputA, true);
    router.addRoute(kOutputB, kOutputA, false);

    router.setRoute(kInputA, kOutputA, true); // not in the table
    router.setRoute(kOutputA, kOutputB, true);
    EXPECT_EQ(router.routes().size(), 3u);
    EXPECT_FALSE(router.hasRoute(kOutputA, kOutputB));

    EXPECT_FALSE(router.hasRoute(kOutputB, kOutputA)); // only a disabled entry
    EXPECT_EQ(router.countRoutesTo(kOutputA), 1);
    router.setRoute(kOutputA, kOutputA, false); // the enabled entry goes off first
    EXPECT_EQ(router.countRoutesTo(kOutputA), 0);
    router.setRoute(kOutputB, kOutputA, true);
    EXPECT_TRUE(router.hasRoute(kOutputB, kOutputA));

    router.saveBackup();
    router.clearRoutesTo(kOutputA);
    EXPECT_EQ(router.countRoutesTo(kOutputA), 0);
    router.restoreBackup();
    EXPECT_TRUE(router.hasRoute(kOutputB, kOutputA));
    router.saveDefaults();
    router.setRoute(kOutputB, kOutputA, false);
    router.restoreDefaults();
    EXPECT_TRUE(router.hasRoute(kOutputB, kOutputA));
}

TEST(TessarayRouter, ApplyHandsEveryEntryOverOnlyWhenTheDeviceRoutes)
{
    TessarayRouter orphan(nullptr);
    orphan.addRoute(kOutputA, kOutputA, true);
    EXPECT_FALSE(orphan.apply());
    EXPECT_EQ(orphan.deviceIndex(), -1);
    EXPECT_EQ(orphan.kind(), 0);

    FakeDevice refusing(0, false);
    RecordingRoutingImpl refusingImpl(&refusing);
    TessarayRouter refused(&refusingImpl);
    refused.addRoute(kOutputA, kOutputA, true);
    EXPECT_FALSE(refused.apply());
    EXPECT_TRUE(refusingImpl.calls.empty());

    FakeDevice device(4);
    RecordingRoutingImpl impl(&device);
    TessarayRouter router(&impl);
    EXPECT_FALSE(router.apply()); // empty table
    router.addRoute(kOutputB, kOutputA, false);
    router.addRoute(kOutputA, kOutputB, true);
    router.addRoute(kOutputA, kOutputA, true);
    EXPECT_TRUE(router.apply());
    EXPECT_EQ(impl.calls, (std::vector<std::string>{"begin", "6>7+", "6>6+", "7>6-", "commit"}));
    EXPECT_EQ(router.deviceIndex(), 4);
    EXPECT_FALSE(router.attachOutput(nullptr)); // card routing has no composite output
}

TEST(SoftRouting, TheLastDeviceToCommitMapsEveryChannel)
{
    std::vector<std::string> log;
    FakeDevice first(0), second(1);
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    RecordingStreamer out0(0, log), out1(1, log);
    ASSERT_TRUE(first.router()->attachOutput(&out0));
    ASSERT_TRUE(second.router()->attachOutput(&out1));
    EXPECT_FALSE(first.router()->attachOutput(&out0)); // already attached
    CompositeOutputStreamer& channel0 = *first.router()->compositeOutput();
    CompositeOutputStreamer& channel1 = *second.router()->compositeOutput();
    ASSERT_EQ(softRoutingEngine().listenerCount(), 2u);

    // Channel 1 also sends to channel 0's output; channel 0 sends nowhere; an input route is ignored.
    first.router()->addRoute(kInputA, kOutputA, true);
    second.router()->addRoute(kOutputB, kOutputA, true);
    second.router()->addRoute(kOutputB, kOutputB, true);

    ASSERT_TRUE(first.router()->apply());
    EXPECT_TRUE(softRoutingEngine().routingInProgress());
    EXPECT_TRUE(softRoutingEngine().routes().empty()); // the input route never arrives
    EXPECT_TRUE(channel0.isMapped());                   // nothing committed yet
    ASSERT_TRUE(second.router()->apply());
    EXPECT_FALSE(softRoutingEngine().routingInProgress());
    EXPECT_TRUE(softRoutingEngine().routes().empty());

    EXPECT_FALSE(channel0.isMapped());
    EXPECT_EQ(channel0.currentCount(), 0u);
    EXPECT_EQ(channel0.sendFrame(nullptr), -1);
    EXPECT_TRUE(channel1.isMapped());
    EXPECT_EQ(currents(channel1), (std::vector<uint64_t>{0, 1}));
}

TEST(SoftRouting, ARouterLeavesTheEngineWithItsDevice)
{
    std::vector<std::string> log;
    RecordingStreamer out(0, log);
    {
        FakeDevice device(0);
        ASSERT_TRUE(device.open());
        ASSERT_TRUE(device.router()->attachOutput(&out));
        EXPECT_EQ(softRoutingEngine().listenerCount(), 1u);
    }
    EXPECT_EQ(softRoutingEngine().listenerCount(), 0u);
}

TEST(CompositeOutputStreamer, ForwardsToTheStreamersOfItsCurrentIds)
{
    std::vector<std::string> log;
    RecordingStreamer five(5, log), other(2, log), twin(5, log), failing(7, log, -1), late(8, log);
    CompositeOutputStreamer composite(5, 5);
    EXPECT_FALSE(composite.attach(nullptr));
    ASSERT_TRUE(composite.attach(&other));
    EXPECT_EQ(composite.open({}, nullptr), 0); // no streamer of device 5 yet
    EXPECT_EQ(composite.allocVideoFrame(), nullptr);
    EXPECT_TRUE(log.empty());

    ASSERT_TRUE(composite.attach(&five));
    ASSERT_TRUE(composite.attach(&twin));
    EXPECT_EQ(composite.run(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"run 5"})); // the first attached of the two
    EXPECT_EQ(composite.getDeviceIndex(), 5u);
    // Its owner hears of aired frames when any streamer it forwards to tells them.
    EXPECT_FALSE(composite.tellsAiredFrames());
    five.tellsAired = true;
    EXPECT_TRUE(composite.tellsAiredFrames());
    five.tellsAired = false;
    other.tellsAired = twin.tellsAired = true;
    EXPECT_FALSE(composite.tellsAiredFrames()) << "neither forwards: device 2 is not current, the twin comes second";
    other.tellsAired = twin.tellsAired = false;

    composite.attach(&failing);
    composite.attach(&late);
    composite.setMapped(false);
    composite.addCurrent(7);
    composite.addCurrent(8);
    composite.setMapped(true);
    log.clear();
    EXPECT_EQ(composite.open({}, nullptr), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"open 7"})); // 8 is never opened
    EXPECT_FALSE(late.isOpen());

    composite.removeCurrent(7);
    composite.removeCurrent(8);
    EXPECT_FALSE(composite.isMapped());
    EXPECT_EQ(composite.open({}, nullptr), -1);
    EXPECT_EQ(composite.getDeviceIndex(), ~uint64_t{0});
    EXPECT_EQ(composite.currentId(), ~uint64_t{0});
    EXPECT_FALSE(composite.isRoutable());
    EXPECT_EQ(composite.routingId(), 0);
    composite.setMapped(true); // no current id: refused
    EXPECT_FALSE(composite.isMapped());
    composite.addCurrent(2);
    composite.setMapped(true);
    EXPECT_EQ(composite.getDeviceIndex(), 2u);
    EXPECT_FALSE(composite.is4K());
    EXPECT_TRUE(composite.detach(&other));
    EXPECT_FALSE(composite.detach(&other));
    EXPECT_EQ(composite.streamerCount(), 4u);
}

TEST(CompositeOutputStreamer, StopsAStreamerWhoseFrameSyncAnswerComesBackThroughIt)
{
    CompositeOutputStreamer composite(5, 5);
    ClockedStreamer streamer(5);
    SendingSource source(streamer, composite);
    ASSERT_TRUE(composite.attach(&streamer));
    ASSERT_EQ(composite.open({}, &source), 0);
    ASSERT_EQ(composite.run(), 0);
    EXPECT_EQ(composite.stop(), 0);
    EXPECT_EQ(streamer.framesSent, 1);
}

// A device frame goes back to the streamer that lent it, however the routing changes while the
// frame is out; frames come back on another thread while it changes.
TEST(CompositeOutputStreamer, GivesAFrameBackToTheStreamerThatLentIt)
{
    std::vector<std::string> lenderLog, otherLog;
    RecordingStreamer lender(5, lenderLog), other(2, otherLog);
    CompositeOutputStreamer composite(5, 5);
    ASSERT_TRUE(composite.attach(&lender));
    ASSERT_TRUE(composite.attach(&other));
    constexpr int kFrames = 50;
    std::vector<TessarayVideoFrameBuffer*> frames;
    for (int i = 0; i < kFrames; ++i)
        frames.push_back(composite.allocVideoFrame());
    const auto routeTo = [&](uint64_t id) {
        composite.setMapped(false);
        composite.addCurrent(id);
        composite.setMapped(true);
    };
    routeTo(2);
    std::thread giveBack([&] {
        for (TessarayVideoFrameBuffer* frame : frames)
            composite.freeVideoFrame(frame);
    });
    for (int i = 0; i < kFrames; ++i)
        routeTo(i % 2 ? 2 : 5);
    giveBack.join();
    EXPECT_EQ(lenderLog, std::vector<std::string>(kFrames, "free 5"));
    EXPECT_TRUE(otherLog.empty());
}

TEST(TessarayOutputStreamer, FreshStreamerDefaults)
{
    std::vector<std::string> log;
    RecordingStreamer streamer(1, log);
    EXPECT_FALSE(streamer.isOpen());
    const TessarayOutputStreamerSettings* s = streamer.getSettings();
    EXPECT_EQ(s->resolution, -1);
    EXPECT_EQ(s->frameRate, -1);
    EXPECT_EQ(s->pixelFormat, -1);
    EXPECT_TRUE(s->usePsF);
    EXPECT_EQ(s->option2, 1);
    EXPECT_TRUE(streamer.isRoutable());
    EXPECT_EQ(streamer.routingId(), 0);
}

TEST(TessarayVideoIODevice, UnopenedDeviceHoldsNothing)
{
    FakeDevice device(3);
    EXPECT_TRUE(device.inputs().empty());
    EXPECT_TRUE(device.outputs().empty());
    EXPECT_EQ(device.router(), nullptr);
    EXPECT_EQ(device.routingImpl(), nullptr);
    EXPECT_EQ(device.overheatingGuard(), nullptr);
    EXPECT_EQ(device.deviceIndex(), 3u);
    EXPECT_TRUE(device.name().empty());
}
