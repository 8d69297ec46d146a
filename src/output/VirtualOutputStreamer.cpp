/*
 * Frames wait in a locked queue until the consumer takes them, while ticks go the other way
 * through an atomically stored callback. Until open has stored one, ticks are ignored.
 */
#include "output/VirtualOutputStreamer.h"

#include "base/TessarayDbg.h"

#include <mutex>

// The target is dereferenced here for its vendor and model, so it must not be null.
VirtualOutputStreamer::VirtualOutputStreamer(uint64_t channelIndex, TessarayOutputStreamer* target)
    : TessarayOutputStreamer(0, channelIndex, target->vendor(), target->model())
    , m_target(target)
{
}

int32_t VirtualOutputStreamer::open(const TessarayOutputStreamerSettings&, TessarayOutputStreamerCallback* callback)
{
    m_callback.store(callback);
    return 0;
}

int32_t VirtualOutputStreamer::sendFrame(std::shared_ptr<TessarayFrame> frame)
{
    std::lock_guard hold(m_framesLock);
    m_frames.push_back(std::move(frame));
    return 0;
}

int32_t VirtualOutputStreamer::flush()
{
    std::lock_guard hold(m_framesLock);
    m_frames.clear();
    return 0;
}

std::shared_ptr<TessarayFrame> VirtualOutputStreamer::takeFrame()
{
    std::shared_ptr<TessarayFrame> oldest;
    size_t dropped = 0;
    {
        std::lock_guard hold(m_framesLock);
        if (m_frames.empty())
            return nullptr;
        oldest = std::move(m_frames.front());
        m_frames.pop_front();
        // With five frames queued, the first is returned, the next three are dropped and the fifth
        // stays.
        while (m_frames.size() > 1) {
            m_frames.pop_front();
            ++dropped;
        }
    }
    // Counted and logged after the lock is released, so logging never holds up sendFrame.
    if (dropped > 0) {
        m_dropped.fetch_add(dropped);
        TSY_LOG("VirtOut[%u]: dropped %d frames", unsigned(getChannelIndex()), int(dropped));
    }
    return oldest;
}

void VirtualOutputStreamer::notifyFrameSync()
{
    // Loaded once, so the null test and the call use the same pointer even if open stores another
    // meanwhile.
    if (TessarayOutputStreamerCallback* callback = m_callback.load())
        callback->frameSync();
}

int32_t VirtualOutputStreamerConfigurable::open(const TessarayOutputStreamerSettings& settings,
                                                TessarayOutputStreamerCallback* callback)
{
    VirtualOutputStreamer::open(settings, callback);
    // The result is the target's alone; the callback stays stored even if this open fails.
    return target()->open(settings, nullptr);
}
