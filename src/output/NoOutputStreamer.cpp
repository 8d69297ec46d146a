/*
 * Pairs a small frame allocator with a paced thread that calls the owner back. open sizes the
 * allocator and derives the tick period, run starts the thread on that period, and each tick goes
 * straight to the callback on that thread. The mutex covers the allocator and is not held during a
 * tick, so the callback may allocate, free or send frames. It must not call stop, which waits for
 * the very thread it would be running on.
 */
#include "output/NoOutputStreamer.h"

#include "output/TickPacer.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"

#include <chrono>
#include <string>

NoOutputStreamer::NoOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, int32_t vendor, int32_t model)
    : TessarayOutputStreamer(deviceIndex, channelIndex, vendor, model)
{
}

NoOutputStreamer::~NoOutputStreamer()
{
    // The thread works on this object, so it has to end before the members go.
    stop();
}

int32_t NoOutputStreamer::open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback)
{
    TessarayOutputStreamer::open(settings, callback);
    std::lock_guard hold(m_mutex);
    m_allocator = std::make_shared<TessarayMediaAllocator>(size_t(settings.rowBytes) * size_t(settings.height), 4096, 2);
    m_periodMs = frameDurationMs(settings.frameRate, settings.interlaced);
    return 0;
}

int32_t NoOutputStreamer::close()
{
    std::lock_guard hold(m_mutex);
    m_allocator.reset();
    return 0;
}

int32_t NoOutputStreamer::sendFrame(std::shared_ptr<TessarayFrame> frame)
{
    std::lock_guard hold(m_mutex);
    return frame ? 0 : -8;
}

int32_t NoOutputStreamer::run()
{
    if (m_running.load())
        return 0;
    if (m_periodMs <= 0) {
        TSY_LOG("NoOutput[%u]: frame rate %d has no frame period", unsigned(getChannelIndex()),
                int(getSettings()->frameRate));
        return -1;
    }
    // A stop leaves the event set when no thread was there to see it; without the reset the new
    // loop would end at its first wait.
    m_stopEvent.reset();
    // Set before the thread exists, so that isRunning is already true at the first tick, and taken
    // back if the thread cannot be made.
    m_running.store(true);
    const std::string name = "NoOutput[" + std::to_string(getChannelIndex()) + "]";
    if (m_thread.createWithCallback(&timerEntry, this, name.c_str()) != TSY_OK) {
        m_running.store(false);
        return -1;
    }
    return 0;
}

int32_t NoOutputStreamer::stop()
{
    m_stopEvent.set();
    if (m_thread.hasThread())
        m_thread.wait(TSY_INFINITE, nullptr);
    m_running.store(false);
    return 0;
}

TessarayVideoFrameBuffer* NoOutputStreamer::allocVideoFrame()
{
    std::lock_guard hold(m_mutex);
    if (!m_allocator)
        return nullptr;
    const TessarayOutputStreamerSettings& settings = *getSettings();
    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, settings.resolution);
    const int32_t pitch = getPitch(settings.pixelFormat, width);
    void* block = m_allocator->alloc(size_t(pitch) * size_t(height));
    if (!block)
        return nullptr;
    // The buffer is given no allocator; freeVideoFrame hands the block back itself.
    return new TessarayVideoFrameBuffer(block, uint32_t(height), uint32_t(pitch), nullptr, false, nullptr);
}

void NoOutputStreamer::freeVideoFrame(TessarayVideoFrameBuffer* frame)
{
    if (!frame)
        return;
    // This reference keeps the allocator alive if close drops the member before the free below.
    // After close there is none, and only the wrapper is deleted.
    std::shared_ptr<TessarayMediaAllocator> allocator;
    {
        std::lock_guard hold(m_mutex);
        allocator = m_allocator;
    }
    if (frame->data() && allocator)
        allocator->free(frame->data());
    delete frame;
}

uint32_t NoOutputStreamer::timerEntry(void* self, TessarayThread*)
{
    static_cast<NoOutputStreamer*>(self)->timerLoop();
    return 0;
}

void NoOutputStreamer::timerLoop()
{
    TickPacer pacer(m_periodMs);
    // Whole milliseconds only: a period of 33.37 ms first waits 33, and the pacer corrects later
    // waits from the measured time.
    uint32_t interval = uint32_t(m_periodMs);
    const auto start = std::chrono::steady_clock::now();
    // The wait is both the sleep and the stop check: a timeout means a tick is due, a set event
    // ends the loop at once.
    while (m_stopEvent.wait(interval) == TSY_E_EVENT_TIMEOUT) {
        const double nowMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        tick();
        const TickPacer::Step step = pacer.tick(nowMs);
        // A catch-up gives the callback two frameSync calls back to back.
        if (step.catchUp)
            tick();
        interval = step.intervalMs;
    }
}

void NoOutputStreamer::tick()
{
    if (TessarayOutputStreamerCallback* target = callback())
        target->frameSync();
}
