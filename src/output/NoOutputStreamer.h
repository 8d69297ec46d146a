#pragma once
// The output streamer of a channel that no card output drives: it takes frames and drops them,
// hands out device frames from its own memory, and keeps the channel clocked with a timer
// thread of its own that calls frameSync at the open frame rate, re-timed so that the ticks do
// not drift (TickPacer.h). stop() returns once the timer thread has ended, so no tick reaches
// the callback after it.

#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"
#include "videoio/TessarayOutputStreamer.h"

#include <atomic>
#include <memory>
#include <mutex>

class TessarayMediaAllocator;

class NoOutputStreamer final : public TessarayOutputStreamer {
    Q_OBJECT

public:
    NoOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, int32_t vendor, int32_t model);
    ~NoOutputStreamer() override;

    // Two frame-sized blocks of device memory and the frame period of the settings.
    int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback) override;
    // Releases the device memory; the open flag and the callback stay.
    int32_t close() override;
    // -8 for an empty frame; otherwise the frame is dropped: 0.
    int32_t sendFrame(std::shared_ptr<TessarayFrame> frame) override;
    int32_t flush() override { return 0; }
    // Starts the timer thread; -1 when the rate code has no frame period.
    int32_t run() override;
    int32_t stop() override;
    bool isRunning() override { return m_running.load(); }
    // Null before open.
    TessarayVideoFrameBuffer* allocVideoFrame() override;
    void freeVideoFrame(TessarayVideoFrameBuffer* frame) override;
    void setRoutable(bool) override {}
    bool isRoutable() const override { return true; }

private:
    static uint32_t timerEntry(void* self, TessarayThread*);
    void timerLoop();
    void tick();

    std::mutex m_mutex;
    std::shared_ptr<TessarayMediaAllocator> m_allocator;
    double m_periodMs = 0;
    std::atomic<bool> m_running{false};
    TessarayEvent m_stopEvent;
    TessarayThread m_thread;
};
