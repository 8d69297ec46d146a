/*
 * Forwards construction to the two-part source, and stops capture in the destructor because
 * virtual calls no longer reach these overrides once its body has ended.
 */
#include "input/BluefishArriInputSrc.h"

BluefishArriInputSrc::BluefishArriInputSrc(uint64_t deviceIndex, int32_t channelIndex, std::vector<BluefishChannelConfig> channels,
                       std::shared_ptr<TessarayAllocator> videoAllocator,
                       std::shared_ptr<TessarayAllocator> audioAllocator)
    : BluefishTwoPartInputSrc(deviceIndex, channelIndex, std::move(channels), std::move(videoAllocator),
                              std::move(audioAllocator))
{
}

BluefishArriInputSrc::~BluefishArriInputSrc()
{
    stop();
}
