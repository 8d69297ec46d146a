#pragma once
// A channel's input of a split output (QuadSplitOutput.h): it queues the frames its channel
// sends, hands the oldest to the split output when asked (dropping all others but the newest),
// and passes the split output's tick on to its channel. Device frames and the running state
// come from the target streamer. The configurable kind also opens, closes, flushes, runs and
// stops the target; the plain kind leaves that to the configurable one.
//
// sendFrame comes from the channel's output path, takeFrame from the split output's loop,
// notifyFrameSync from the target's tick thread; the frame queue has its own lock.

#include "base/TessarayCritSec.h"
#include "videoio/TessarayOutputStreamer.h"

#include <atomic>
#include <deque>
#include <memory>

class VirtualOutputStreamer : public TessarayOutputStreamer {
public:
    VirtualOutputStreamer(uint64_t channelIndex, TessarayOutputStreamer* target);

    // Stores the callback only: the streamer itself stays closed.
    int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback) override;
    int32_t close() override { return 0; }
    int32_t sendFrame(std::shared_ptr<TessarayFrame> frame) override;
    int32_t flush() override;
    int32_t run() override { return 0; }
    int32_t stop() override { return 0; }
    bool isRunning() override { return m_target->isRunning(); }
    TessarayVideoFrameBuffer* allocVideoFrame() override { return m_target->allocVideoFrame(); }
    void freeVideoFrame(TessarayVideoFrameBuffer* frame) override { m_target->freeVideoFrame(frame); }

    // The oldest queued frame, or null; of the others only the newest stays queued.
    std::shared_ptr<TessarayFrame> takeFrame();
    // The target's tick, passed on to the channel.
    void notifyFrameSync();
    // Frames dropped by takeFrame since construction.
    uint64_t droppedFrames() const { return m_dropped.load(); }

protected:
    TessarayOutputStreamer* target() const { return m_target; }

private:
    TessarayCritSec m_framesLock;
    std::deque<std::shared_ptr<TessarayFrame>> m_frames;
    std::atomic<TessarayOutputStreamerCallback*> m_callback{nullptr};
    TessarayOutputStreamer* const m_target;
    std::atomic<uint64_t> m_dropped{0};
};

class VirtualOutputStreamerConfigurable final : public VirtualOutputStreamer {
public:
    using VirtualOutputStreamer::VirtualOutputStreamer;

    // Stores the callback, then opens the target without one.
    int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback) override;
    int32_t close() override { return target()->close(); }
    int32_t flush() override { return target()->flush(); }
    int32_t run() override { return target()->run(); }
    int32_t stop() override { return target()->stop(); }
};
