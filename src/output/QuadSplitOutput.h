#pragma once
// Four channels on one card output: each quarter of the output picture is one channel's
// picture at half width and half height. It offers four virtual output streamers, one per
// channel, and is itself the output streamer behind them, over one real target streamer whose
// tick it passes on to the four channels. Channel 0's virtual output opens, runs, stops and
// closes it; the output carries channel 0's audio and timecode.
//
// At each tick of the target a compose loop on a pool thread takes the oldest frame of every
// channel (black for a channel without one), composes the four and sends the result to the
// target. stop() returns once the loop has ended. Ticks that come while a composition runs are
// merged into one.

#include "output/VirtualOutputStreamer.h"

#include "base/TessarayEvent.h"

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>

class TSYThreadPool;

class SplitOutput {
public:
    SplitOutput() = default;
    virtual ~SplitOutput() = default;
    SplitOutput(const SplitOutput&) = delete;
    SplitOutput& operator=(const SplitOutput&) = delete;

    virtual size_t outputCount() const = 0;
    // Null for an index out of range.
    virtual TessarayOutputStreamer* output(size_t index) = 0;
};

class QuadSplitOutput final : public SplitOutput,
                              public TessarayOutputStreamer,
                              public TessarayOutputStreamerCallback {
public:
    // The target is not owned; the compose loop runs on `pool`.
    QuadSplitOutput(TessarayOutputStreamer* target, TSYThreadPool& pool);
    ~QuadSplitOutput() override;

    size_t outputCount() const override { return kChannels; }
    TessarayOutputStreamer* output(size_t index) override;

    // Opens the target with this object as its callback and makes the black frame.
    int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback) override;
    int32_t close() override;
    // Frames sent to the split output itself are dropped.
    int32_t sendFrame(std::shared_ptr<TessarayFrame>) override { return 0; }
    int32_t flush() override { return m_target->flush(); }
    // Runs the target, then starts the compose loop.
    int32_t run() override;
    // Ends the compose loop, then stops the target.
    int32_t stop() override;
    bool isRunning() override { return m_target->isRunning(); }
    TessarayVideoFrameBuffer* allocVideoFrame() override { return m_target->allocVideoFrame(); }
    void freeVideoFrame(TessarayVideoFrameBuffer* frame) override { m_target->freeVideoFrame(frame); }

    // The target's tick: wakes the compose loop and clocks the four channels.
    void frameSync() override;

private:
    static constexpr size_t kChannels = 4;
    static void loopEntry(void* self);
    void composeLoop();
    void compose();
    std::shared_ptr<TessarayVideoFrameBuffer> targetFrame();

    TessarayOutputStreamer* const m_target;
    TSYThreadPool& m_pool;
    const bool m_preRollBlack;
    TessarayOutputStreamerSettings m_settings;
    std::array<std::unique_ptr<VirtualOutputStreamer>, kChannels> m_outputs;
    std::shared_ptr<TessarayFrame> m_blackFrame;
    TessarayEvent m_stopEvent;
    TessarayEvent m_frameEvent;
    std::mutex m_loopLock;
    std::condition_variable m_loopEnded;
    bool m_loopRunning = false;
};

// The four channel outputs of a new split output over `target`, in channel order. Each keeps
// the split output, and the split output keeps the target, for as long as it is held.
using QuadSplitOutputs = std::array<std::shared_ptr<TessarayOutputStreamer>, 4>;
QuadSplitOutputs makeQuadSplitOutputs(std::shared_ptr<TessarayOutputStreamer> target, TSYThreadPool& pool);
