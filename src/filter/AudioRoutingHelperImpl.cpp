#include "filter/TessarayAudioRoutingHelper.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "filter/ToneGenerator.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

// Marks the audio buffers that the router made.
constexpr uint64_t kRoutedAudioTag = 9;
// Only the low half of an entry's value counts.
constexpr uint32_t kValueMask = 0xFFFF;

class AudioRoutingHelperImpl final : public TessarayAudioRoutingHelper {
public:
    explicit AudioRoutingHelperImpl(std::shared_ptr<TessarayAllocator> allocator)
        : m_allocator(std::move(allocator))
    {
    }

    std::shared_ptr<TessarayFrame> apply(const std::shared_ptr<TessarayFrame>& frame) override;
    void reset() override { m_tones.clear(); }

private:
    void buildChannelMap(const TessarayAudioRoutingData& routing, uint32_t inputChannels);
    audio::ToneGenerator& toneFor(uint32_t channel, uint32_t frequency, uint32_t bytesPerSample);

    std::vector<int32_t> m_channelMap; // the input channel each output channel copies, or -1
    std::shared_ptr<TessarayAllocator> m_allocator;
    std::map<uint32_t, std::shared_ptr<audio::ToneGenerator>> m_tones;
    bool m_allocFailed = false; // logged once until a block comes again
};

std::shared_ptr<TessarayFrame> AudioRoutingHelperImpl::apply(const std::shared_ptr<TessarayFrame>& frame)
{
    const std::shared_ptr<TessarayAudioFrameBuffer> input = frame ? frame->audioBuffer() : nullptr;
    if (!input || input->sampleCount() == 0)
        return frame;
    const TessarayAudioRoutingData& routing = frame->audioRouting();
    const auto outputChannels = static_cast<uint32_t>(routing.size());
    const uint32_t samples = input->sampleCount();
    const uint32_t width = input->bytesPerSample();
    const size_t bytes = size_t(width) * samples * outputChannels;

    uint8_t* block = nullptr;
    if (bytes != 0) {
        block = static_cast<uint8_t*>(m_allocator->alloc(bytes));
        if (!block) {
            if (!m_allocFailed)
                TSY_LOG("AudioRouting: no block of %zu bytes for %u channels, audio left as it was", bytes,
                        outputChannels);
            m_allocFailed = true;
            return frame;
        }
        m_allocFailed = false;
        // Channels that nothing writes (and silent ones) stay zero, never a former frame's audio.
        std::memset(block, 0, bytes);
    }
    auto output = std::make_shared<TessarayAudioFrameBuffer>(block, outputChannels, samples, width, nullptr,
                                                             kRoutedAudioTag, block != nullptr, m_allocator);

    buildChannelMap(routing, input->channelCount());
    const std::vector<int32_t>& map = m_channelMap;
    const size_t inputStride = size_t(input->channelCount()) * width;
    const size_t outputStride = size_t(outputChannels) * width;
    const uint8_t* from = input->data();
    uint8_t* to = block;
    for (uint32_t sample = 0; sample < samples && outputChannels != 0; ++sample, from += inputStride, to += outputStride) {
        for (uint32_t channel = 0; channel < outputChannels; ++channel) {
            if (map[channel] >= 0)
                std::memcpy(to + size_t(channel) * width, from + size_t(map[channel]) * width, width);
        }
    }
    for (uint32_t channel = 0; channel < outputChannels; ++channel) {
        const TessarayAudioRoutingEntry& entry = routing[channel];
        if (entry.source == AudioRoutingSource::ToneGenerator)
            toneFor(channel, entry.value & kValueMask, width).fill(block + size_t(channel) * width, samples, outputChannels);
    }

    output->setUsedLength(output->size());
    auto routed = std::make_shared<TessarayFrame>(*frame);
    routed->setAudioBuffer(std::move(output));
    routed->audioRouting().clear();
    return routed;
}

void AudioRoutingHelperImpl::buildChannelMap(const TessarayAudioRoutingData& routing, uint32_t inputChannels)
{
    m_channelMap.clear();
    for (const TessarayAudioRoutingEntry& entry : routing) {
        const uint32_t channel = entry.value & kValueMask;
        const bool copies = entry.source >= AudioRoutingSource::Digital && channel < inputChannels;
        m_channelMap.push_back(copies ? static_cast<int32_t>(channel) : -1);
    }
}

audio::ToneGenerator& AudioRoutingHelperImpl::toneFor(uint32_t channel, uint32_t frequency, uint32_t bytesPerSample)
{
    std::shared_ptr<audio::ToneGenerator>& tone = m_tones[channel];
    if (!tone)
        tone = std::make_shared<audio::ToneGenerator>(frequency, bytesPerSample);
    return *tone;
}

} // namespace

std::unique_ptr<TessarayAudioRoutingHelper> createAudioRoutingHelper(std::shared_ptr<TessarayAllocator> allocator)
{
    return std::make_unique<AudioRoutingHelperImpl>(std::move(allocator));
}
