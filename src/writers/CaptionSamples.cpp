#include "writers/CaptionSamples.h"

#include "decode/captions/AncData.h"
#include "decode/captions/CaptionPacket.h"

#include <algorithm>

namespace {

std::vector<uint8_t> wrapSample(const uint8_t* data, size_t length)
{
    const auto size = uint32_t(length + 8);
    std::vector<uint8_t> sample(size);
    const uint8_t head[8] = {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size),
                             'c', 'c', 'd', 'p'};
    std::copy(head, head + 8, sample.begin());
    std::copy(data, data + length, sample.begin() + 8);
    return sample;
}

} // namespace

std::vector<uint8_t> captionSample(const FrameBufferMetadata& metadata, unsigned frameRateCode,
                                   uint16_t sequenceCounter)
{
    const uint8_t* packets = metadata.ancillaryData.get();
    const auto length = int32_t(packets ? std::min<uint64_t>(metadata.ancillaryLength, kAncillaryBlockSize) : 0);
    AncPacketSpan caption;
    if (findCaptionPacket(packets, length, caption))
        return wrapSample(packets + caption.offset, size_t(caption.count));
    const std::vector<uint8_t> empty = makeCaptionDistributionPacket(frameRateCode, sequenceCounter);
    return wrapSample(empty.data(), empty.size());
}
