#include "filter/AudioRoutingFilter.h"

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
    return m_helper->apply(frame);
}
