#include "filter/AudioRoutingFilter.h"

#include "buffers/TessarayFrame.h"

AudioRoutingFilter::AudioRoutingFilter(size_t, std::shared_ptr<TessarayAllocator> allocator, std::string name)
    : TessaraySerialFilter(1, std::move(name))
    , m_helper(createAudioRoutingHelper(std::move(allocator)))
{
}

bool AudioRoutingFilter::open(const TessarayFilterSettings* settings)
{
    m_helper->reset();
    return TessaraySerialFilter::open(settings);
}

std::shared_ptr<TessarayFrame> AudioRoutingFilter::process(std::shared_ptr<TessarayFrame> frame)
{
    // A frame that names no routing keeps its own audio: a source that routes nothing plays
    // what it has, and never silence.
    if (!frame || frame->audioRouting().empty())
        return frame;
    return m_helper->apply(frame);
}
