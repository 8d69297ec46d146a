/*
 * Records an aired frame and its counts under the mutex, then passes it to the sink outside it.
 */
#include "sdk/vcard/OutputPort.h"

namespace vcard {

OutputPort::OutputPort(int index, std::shared_ptr<OutputSink> sink) : index_(index), sink_(std::move(sink)) {}

bool OutputPort::claim()
{
    // exchange returns the old value, so of several callers at once just one sees false and wins.
    return !claimed_.exchange(true);
}

void OutputPort::release()
{
    claimed_.store(false);
}

void OutputPort::air(const CardFramePtr& frame, bool repeated)
{
    std::shared_ptr<OutputSink> sink;
    {
        std::lock_guard lock(mutex_);
        last_ = frame;
        ++stats_.aired;
        if (repeated)
            ++stats_.repeated;
        // This copy keeps the sink alive through capture if setSink replaces it meanwhile.
        sink = sink_;
    }
    if (sink)
        sink->capture(frame);
}

CardFramePtr OutputPort::lastAired() const
{
    std::lock_guard lock(mutex_);
    return last_;
}

OutputStats OutputPort::stats() const
{
    std::lock_guard lock(mutex_);
    return stats_;
}

void OutputPort::setSink(std::shared_ptr<OutputSink> sink)
{
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

std::shared_ptr<OutputSink> OutputPort::sink() const
{
    std::lock_guard lock(mutex_);
    return sink_;
}

} // namespace vcard
