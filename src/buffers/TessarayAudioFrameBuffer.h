#pragma once
// Interleaved audio samples: one sample frame holds one sample of every channel in channel
// order. A native frame here is the card's audio packet.

#include "buffers/TessarayFrameBuffer.h"

class TessarayAudioFrameBuffer : public TessarayFrameBuffer {
public:
    // The size is channels x samples x bytes per sample. `tag` tells producers apart: 0 from
    // inputs, readers and the allocators, 9 from the audio-routing filter.
    TessarayAudioFrameBuffer(void* data, uint32_t channels, uint32_t samples, uint32_t bytesPerSample,
                             TessarayNativeFrame* nativePacket, uint64_t tag, bool owns,
                             std::shared_ptr<TessarayAllocator> allocator)
        : TessarayFrameBuffer(data, uint64_t(channels) * samples * bytesPerSample, nativePacket, owns,
                              std::move(allocator))
        , m_channels(channels)
        , m_samples(samples)
        , m_bytesPerSample(bytesPerSample)
        , m_tag(tag)
    {
    }

    bool isAudio() const override { return true; }
    uint32_t channelCount() const override { return m_channels; }
    // Samples per channel.
    uint32_t sampleCount() const override { return m_samples; }
    uint32_t bytesPerSample() const override { return m_bytesPerSample; }
    uint64_t tag() const { return m_tag; }

private:
    uint32_t m_channels;
    uint32_t m_samples;
    uint32_t m_bytesPerSample;
    uint64_t m_tag;
};
