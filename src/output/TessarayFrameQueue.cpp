#include "output/TessarayFrameQueue.h"

#include "buffers/TessarayFrame.h"

#include <mutex>

TessarayFrameQueue::~TessarayFrameQueue()
{
    clear();
}

void TessarayFrameQueue::push(std::shared_ptr<TessarayFrame> frame)
{
    std::lock_guard guard(m_lock);
    m_frames.push_back(std::move(frame));
}

std::shared_ptr<TessarayFrame> TessarayFrameQueue::popFront()
{
    std::lock_guard guard(m_lock);
    if (m_frames.empty())
        return nullptr;
    std::shared_ptr<TessarayFrame> front = std::move(m_frames.front());
    m_frames.pop_front();
    return front;
}

void TessarayFrameQueue::clear()
{
    std::deque<std::shared_ptr<TessarayFrame>> dropped;
    {
        std::lock_guard guard(m_lock);
        dropped.swap(m_frames);
    }
    // The frames go after the lock: a frame's last reference may hand its memory back to an
    // allocator, which must not wait on this queue's pushers.
}

uint64_t TessarayFrameQueue::size()
{
    std::lock_guard guard(m_lock);
    return m_frames.size();
}
