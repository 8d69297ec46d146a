/*
 * Steers one output thread through the states Closed, Open and Running. Opening stores the
 * settings and makes the picture allocator, running builds and starts a thread from those
 * settings, and stopping ends the thread and returns to Open, from where closing is possible.
 * Frames sent while Running go into the queue the thread takes from. The thread's two signals come
 * back by direct connection and are passed to the owner's callback on the output thread.
 */
#include "output/BluefishVideoOutputStreamer.h"

#include "output/BluefishOutputThread.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/FrameGeometry.h"

#include <QMutexLocker>

namespace bluefish444 {

namespace {

constexpr size_t kFrameBlocks = 2;
constexpr size_t kFrameAlignment = 4096;

struct Raster {
    int32_t width;
    int32_t height;
};

// The picture the card plays for a resolution code; 0 x 0 for a code it has no raster for.
Raster outputRaster(int32_t resolution)
{
    switch (resolution) {
    case 0:
    case 2:
    case 12:
    case 13:
        return {720, 486};
    case 1:
    case 8:
    case 14:
    case 15:
        return {720, 576};
    case 3:
        return {1280, 720};
    case 4:
    case 5:
        return {1920, 1080};
    case 6:
        return {2048, 1080};
    case 7:
        return {4096, 2160};
    case 16:
        return {3840, 2160};
    // With a height of 0, allocVideoFrame asks the allocator for 0 bytes.
    default:
        return {0, 0};
    }
}

} // namespace

VideoOutputStreamer::VideoOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, int32_t cardIndex,
                                         int32_t vendor, int32_t model)
    : TessarayOutputStreamer(deviceIndex, channelIndex, vendor, model), m_deviceIndex(deviceIndex),
      m_channelIndex(channelIndex), m_cardIndex(cardIndex)
{
}

VideoOutputStreamer::~VideoOutputStreamer()
{
    // The thread goes first: its loop reads the queue and its signals call into this object, so
    // both must still exist until it has ended.
    m_thread.reset();
    m_frameQueue.clear();
}

// Returns -2 when already open and -1 while running, leaving the current settings and allocator
// untouched in both cases.
int32_t VideoOutputStreamer::open(const TessarayOutputStreamerSettings& settings,
                                  TessarayOutputStreamerCallback* callback)
{
    if (m_state == Open)
        return -2;
    if (m_state == Running)
        return -1;
    TessarayOutputStreamer::open(settings, callback);
    // Negative sizes count as 0, since a cast to size_t would turn them into huge ones. Rows of
    // 5120 bytes and 1080 lines give blocks of 5529600 bytes.
    m_videoAllocator = std::make_shared<TessarayMediaAllocator>(
        size_t(std::max(settings.rowBytes, 0)) * size_t(std::max(settings.height, 0)), kFrameAlignment, kFrameBlocks);
    m_state = Open;
    return 0;
}

// Closes only an open streamer: -1 asks for a stop first, -3 means it was closed already. The
// allocator is kept.
int32_t VideoOutputStreamer::close()
{
    QMutexLocker hold(&m_mutex);
    if (m_state == Running)
        return -1;
    if (m_state == Closed)
        return -3;
    m_state = Closed;
    return 0;
}

int32_t VideoOutputStreamer::sendFrame(std::shared_ptr<TessarayFrame> frame)
{
    QMutexLocker hold(&m_mutex);
    if (!frame)
        return -8;
    if (m_state != Running || !m_thread)
        return -9;
    m_frameQueue.push(std::move(frame));
    return 0;
}

// Queued frames stay queued; the call only waits for a holder of the mutex to finish.
int32_t VideoOutputStreamer::flush()
{
    QMutexLocker hold(&m_mutex);
    return 0;
}

// Does no more than set the state when a thread exists already. A new thread gets its settings
// here, so they hold until the next stop and run.
int32_t VideoOutputStreamer::run()
{
    if (!m_thread) {
        m_thread = std::make_unique<threads::OutputThread>(*getSettings(), &m_frameQueue, m_videoAllocator, nullptr,
                                                           m_deviceIndex, m_channelIndex, m_cardIndex);
        // Connected before the start so that no interrupt is missed. The direct connection runs
        // the handler inside the emit, before the loop takes its frame; a queued one would arrive
        // at some later time.
        connect(m_thread.get(), &threads::OutputThread::frameSync, this, &VideoOutputStreamer::frameSync,
                Qt::DirectConnection);
        connect(m_thread.get(), &threads::OutputThread::frameWritten, this, &VideoOutputStreamer::frameWritten,
                Qt::DirectConnection);
        m_thread->setRoutingId(routingId());
        m_thread->setRoutable(TessarayOutputStreamer::isRoutable());
        m_thread->startThread();
    }
    m_state = Running;
    return 0;
}

// Returns -3 when open but not running and -9 when closed.
int32_t VideoOutputStreamer::stop()
{
    QMutexLocker hold(&m_mutex);
    if (m_state == Open)
        return -3;
    if (m_state == Closed)
        return -9;
    TSY_LOG("BluefishOutputThread[%d:%d]: stopping the output streamer thread...", m_cardIndex, int(m_deviceIndex));
    m_state = Open;
    // A thread whose loop already ended (a card channel it could not set up) goes as well, so
    // the next run starts one with the settings of that run.
    if (m_thread) {
        m_thread->stopThread();
        m_thread.reset();
    }
    // Cleared once the thread is gone, so frames left over from this run don't open the next one.
    m_frameQueue.clear();
    TSY_LOG("BluefishOutputThread[%d:%d]: output streamer stopped", m_cardIndex, int(m_deviceIndex));
    return 0;
}

bool VideoOutputStreamer::isRunning()
{
    // The state alone is not enough: the loop can end by itself, on a failed setup or a lost card,
    // while the state still says Running.
    return m_state == Running && m_thread && m_thread->isActive();
}

// Sizes the picture by the raster of the resolution code, not by the row bytes and height in the
// settings. Null comes back before the first open or when the allocator has no block to give. The
// caller owns the result and returns it through freeVideoFrame.
TessarayVideoFrameBuffer* VideoOutputStreamer::allocVideoFrame()
{
    QMutexLocker hold(&m_mutex);
    if (!m_videoAllocator)
        return nullptr;
    const Raster raster = outputRaster(getSettings()->resolution);
    const int32_t rowBytes = getPitch(getSettings()->pixelFormat, raster.width);
    void* block = m_videoAllocator->alloc(size_t(raster.height) * size_t(rowBytes));
    if (!block)
        return nullptr;
    return new TessarayVideoFrameBuffer(block, uint32_t(raster.height), uint32_t(rowBytes), nullptr, true,
                                        m_videoAllocator);
}

void VideoOutputStreamer::freeVideoFrame(TessarayVideoFrameBuffer* frame)
{
    delete frame;
}

void VideoOutputStreamer::setRoutable(bool routable)
{
    // The base keeps the flag for a thread made later, which run hands it to; a thread that exists
    // is told at once.
    TessarayOutputStreamer::setRoutable(routable);
    if (m_thread)
        m_thread->setRoutable(routable);
}

// Runs on the output thread, so time spent in the callback holds up the frame of this interrupt.
// Without a callback the signal is dropped.
void VideoOutputStreamer::frameSync()
{
    if (TessarayOutputStreamerCallback* owner = callback())
        owner->frameSync();
}

void VideoOutputStreamer::frameWritten(const TessarayFrame& frame)
{
    if (TessarayOutputStreamerCallback* owner = callback())
        owner->frameAired(frame);
}

} // namespace bluefish444
