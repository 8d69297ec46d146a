#pragma once
// The Bluefish444 output streamer that leaves all card work to an output thread of its card
// channel (BluefishOutputThread.h). It keeps the frame queue between its owner and that thread,
// the two-frame memory the owner renders into, and forwards the thread's per-interrupt
// frameSync to the owner's callback, on the output thread itself.
//
// States: closed -> open (open) -> running (run) -> open (stop) -> closed (close). run is
// accepted in any state and always leaves the streamer running; open refuses while open (-2)
// or running (-1); close refuses while running (-1) or closed (-3); stop refuses while open
// (-3) or closed (-9). sendFrame refuses empty frames (-8) and frames while not running (-9).
//
// Locks: close, stop, sendFrame, flush and allocVideoFrame hold the streamer lock; the queue
// has its own. The output thread takes only the queue's, never the streamer lock, so stop may
// wait for it while holding the streamer lock.

#include "output/TessarayFrameQueue.h"

#include "videoio/TessarayOutputStreamer.h"

#include <QMutex>

#include <atomic>
#include <cstdint>
#include <memory>

class TessarayMediaAllocator;

namespace bluefish444 {

namespace threads {
class OutputThread;
}

class VideoOutputStreamer final : public TessarayOutputStreamer {
    Q_OBJECT

public:
    // The Bluefish444 device passes vendor 3 and model 4.
    VideoOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, int32_t cardIndex, int32_t vendor,
                        int32_t model);
    ~VideoOutputStreamer() override;

    int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback) override;
    // Only the state changes: the open flag, settings and callback stay as open left them.
    int32_t close() override;
    int32_t sendFrame(std::shared_ptr<TessarayFrame> frame) override;
    // Frames already queued stay queued: the output thread decides what too many means.
    int32_t flush() override;
    int32_t run() override;
    int32_t stop() override;
    bool isRunning() override;
    TessarayVideoFrameBuffer* allocVideoFrame() override;
    void freeVideoFrame(TessarayVideoFrameBuffer* frame) override;
    int32_t setValue(uint64_t) override { return 0; }
    bool isBluefish444Output() const override { return true; }
    bool tellsAiredFrames() const override { return true; }
    void setRoutable(bool routable) override;

    // Diagnostics and tests.
    uint64_t queuedFrames() { return m_frameQueue.size(); }

public slots:
    void frameSync();
    void frameWritten(const TessarayFrame& frame);

private:
    enum State : int32_t { Closed = 0, Open = 1, Running = 2 };

    QMutex m_mutex;
    std::unique_ptr<threads::OutputThread> m_thread;
    TessarayFrameQueue m_frameQueue;
    uint64_t m_deviceIndex;
    uint64_t m_channelIndex;
    int32_t m_cardIndex;
    std::atomic<int32_t> m_state{Closed};
    std::shared_ptr<TessarayMediaAllocator> m_videoAllocator;
};

} // namespace bluefish444
