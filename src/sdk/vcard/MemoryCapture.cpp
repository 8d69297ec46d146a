/*
 * Holds shared pointers to frames in a deque under one mutex, dropping the oldest once the depth
 * is exceeded.
 */
#include "sdk/vcard/MemoryCapture.h"

#include <algorithm>

namespace vcard {

// A depth of 0 becomes 1, so the newest frame is kept.
MemoryCapture::MemoryCapture(size_t depth) : depth_(std::max<size_t>(depth, 1)) {}

void MemoryCapture::capture(const CardFramePtr& frame)
{
    std::lock_guard lock(mutex_);
    ring_.push_back(frame);
    if (ring_.size() > depth_)
        ring_.pop_front();
    ++captured_;
}

std::vector<CardFramePtr> MemoryCapture::frames() const
{
    std::lock_guard lock(mutex_);
    return {ring_.begin(), ring_.end()};
}

uint64_t MemoryCapture::captured() const
{
    std::lock_guard lock(mutex_);
    return captured_;
}

} // namespace vcard
