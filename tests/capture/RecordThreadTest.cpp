// The record thread on a stand-in client: recorded frames in order, reports after the frames
// recorded before them, the end of a take once every encoder has closed, and the restart by
// the next take's first frame.

#include "../support/Waiting.h"

#include "capture/RecordThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

class ScriptedClient final : public Capture::RecordThread::Client {
public:
    void handleRecordJob(const std::shared_ptr<Capture::RecFrame>& frame) override
    {
        note("frame " + std::to_string(frame->frameId()));
        if (frame->job == RecordThreadEvent::STOP_REC)
            closing = true; // an encoder closes: its report comes later
        if (frame->job == RecordThreadEvent::STOP_REC && thread)
            thread->endTakeWhenClosed();
    }
    void handleDiskEvents(const std::vector<Capture::DiskEvent>& events) override
    {
        note("disk " + std::to_string(events.size()));
    }
    void handleRecErrors(const std::vector<Capture::RecError>& errors) override
    {
        note("errors " + std::to_string(errors.size()));
    }
    void handleClosedEncoders(const std::vector<Capture::ClosedEncoder>&) override
    {
        closing = false;
        note("closed");
    }
    void stopEncoders() override
    {
        note("stop encoders");
        if (onStop)
            onStop();
    }
    bool allEncodersClosed() override { return !closing; }
    void notifyRecordStopped() override { note("take over"); }

    std::vector<std::string> log()
    {
        std::lock_guard hold(m_lock);
        return m_log;
    }
    bool saw(const std::string& entry)
    {
        std::lock_guard hold(m_lock);
        return std::find(m_log.begin(), m_log.end(), entry) != m_log.end();
    }

    std::atomic<bool> closing{false};
    Capture::RecordThread* thread = nullptr;
    std::function<void()> onStop; // runs on the record thread while it stops the encoders

private:
    void note(const std::string& entry)
    {
        std::lock_guard hold(m_lock);
        m_log.push_back(entry);
    }
    std::mutex m_lock;
    std::vector<std::string> m_log;
};

std::shared_ptr<Capture::RecFrame> recorded(uint64_t id, RecordThreadEvent job = RecordThreadEvent::NONE)
{
    auto frame = std::make_shared<Capture::RecFrame>();
    frame->setFrameId(id);
    frame->job = job;
    return frame;
}

} // namespace

TEST(RecordThread, HandsOverFramesInOrderAndActsOnADiskNoticeAfterTheFramesBeforeIt)
{
    ScriptedClient client;
    Capture::RecordThread thread("RecordThreadTest", client);
    client.thread = &thread;
    for (uint64_t id = 0; id < 50; ++id)
        thread.postJob(recorded(id));
    thread.postDiskEvent({0, Capture::DiskEventCode::LowPrimary});
    ASSERT_TRUE(spinUntil([&] { return client.saw("disk 1"); }));
    const auto log = client.log();
    ASSERT_EQ(log.size(), 51u);
    for (uint64_t id = 0; id < 50; ++id)
        EXPECT_EQ(log[id], "frame " + std::to_string(id));
    EXPECT_EQ(log.back(), "disk 1");
    thread.stop();
    EXPECT_FALSE(thread.isRunning());
}

TEST(RecordThread, EndsTheTakeWhenTheLastEncoderHasClosedAndStartsAgainForTheNext)
{
    ScriptedClient client;
    Capture::RecordThread thread("RecordThreadTest", client);
    client.thread = &thread;
    thread.postJob(recorded(0, RecordThreadEvent::START_REC));
    thread.postJob(recorded(1, RecordThreadEvent::STOP_REC));
    ASSERT_TRUE(spinUntil([&] { return client.saw("frame 1"); }));
    EXPECT_TRUE(thread.isRunning()) << "an encoder is still closing";
    EXPECT_FALSE(client.saw("take over"));
    thread.postClosedEncoder({0, nullptr});
    ASSERT_TRUE(spinUntil([&] { return !thread.isRunning(); }));
    EXPECT_TRUE(client.saw("take over"));

    thread.postJob(recorded(2, RecordThreadEvent::START_REC)); // the next take
    ASSERT_TRUE(spinUntil([&] { return client.saw("frame 2"); }));
    EXPECT_TRUE(thread.isRunning());
    thread.stop();
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(client.saw("stop encoders"));
}

// A stream stop can arrive after an error has closed the encoders and the take has ended: the
// next take runs until its own stop.
TEST(RecordThread, AStopRequestedWhileIdleDoesNotStopTheNextTake)
{
    ScriptedClient client;
    Capture::RecordThread thread("RecordThreadTest", client);
    client.thread = &thread;
    thread.postJob(recorded(0, RecordThreadEvent::START_REC));
    thread.postJob(recorded(1, RecordThreadEvent::STOP_REC));
    ASSERT_TRUE(spinUntil([&] { return client.saw("frame 1"); }));
    thread.postClosedEncoder({0, nullptr});
    ASSERT_TRUE(spinUntil([&] { return !thread.isRunning(); }));
    thread.requestStop();

    thread.postJob(recorded(2, RecordThreadEvent::START_REC));
    thread.postJob(recorded(3));
    ASSERT_TRUE(spinUntil([&] { return client.saw("frame 3"); }));
    EXPECT_TRUE(thread.isRunning());
    EXPECT_FALSE(client.saw("stop encoders")) << testing::PrintToString(client.log());
    thread.stop();
}

// Frames keep arriving while the channel unloads: one posted while the thread stops its encoders
// must not keep the thread from ending, or the unload would wait for it forever.
TEST(RecordThread, StopEndsTheThreadEvenWhenAFrameArrivesDuringTheStop)
{
    ScriptedClient client;
    Capture::RecordThread thread("RecordThreadTest", client);
    client.thread = &thread;
    client.onStop = [&] { thread.postJob(recorded(9)); };
    thread.postJob(recorded(0, RecordThreadEvent::START_REC));
    ASSERT_TRUE(spinUntil([&] { return client.saw("frame 0"); }));
    thread.stop();
    EXPECT_TRUE(client.saw("stop encoders"));
    client.onStop = nullptr;
}
