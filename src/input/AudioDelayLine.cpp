/*
 * Delays come from the distance between two counters: each ring starts with its write position
 * ahead of its read position by the silence, and equal writes and reads keep that distance.
 * write() and read() both walk the interleaved block through forEachSample(), one channel at a
 * time, while available() reports the fill of the emptiest ring. Positions only count up and are
 * masked when they index the samples.
 */
#include "input/AudioDelayLine.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr uint64_t kSamplesPerMs = 48;
constexpr uint64_t kLongestFrame = 2002;

} // namespace

AudioDelayLine::AudioDelayLine(const std::vector<int32_t>& delaysMs, uint32_t channels, uint32_t bytesPerSample)
    : m_channels(channels), m_bytesPerSample(bytesPerSample), m_rings(channels)
{
    for (uint32_t c = 0; c < channels; ++c) {
        const int32_t delay = c < delaysMs.size() ? std::max(delaysMs[c], 0) : 0;
        const uint64_t silence = uint64_t(delay) * kSamplesPerMs;
        Ring& ring = m_rings[c];
        // 100 ms needs 4800 + 2002 = 6802 samples, rounded up to 8192, so that size - 1 = 8191
        // serves as an index mask.
        ring.samples.assign(std::bit_ceil(silence + kLongestFrame) * bytesPerSample, 0);
        ring.writeAt = silence;
    }
}

template <typename Byte, typename Step>
void AudioDelayLine::forEachSample(Byte* block, uint32_t bytes, Step step)
{
    const uint32_t frameBytes = m_channels * m_bytesPerSample;
    // Zero channels or a zero sample width would divide by zero below.
    if (!frameBytes)
        return;
    const uint32_t frames = bytes / frameBytes;
    for (uint32_t c = 0; c < m_channels; ++c) {
        Ring& ring = m_rings[c];
        const uint64_t mask = ring.samples.size() / m_bytesPerSample - 1;
        Byte* sample = block + size_t(c) * m_bytesPerSample;
        for (uint32_t f = 0; f < frames; ++f, sample += frameBytes)
            step(ring, mask, sample);
    }
}

void AudioDelayLine::write(const uint8_t* data, uint32_t bytes)
{
    forEachSample(data, bytes, [this](Ring& ring, uint64_t mask, const uint8_t* sample) {
        std::memcpy(&ring.samples[(ring.writeAt & mask) * m_bytesPerSample], sample, m_bytesPerSample);
        // A full ring moves readAt on by one, which drops the sample just overwritten.
        if (++ring.writeAt - ring.readAt > mask + 1)
            ring.readAt = ring.writeAt - (mask + 1);
    });
}

void AudioDelayLine::read(uint8_t* destination, uint32_t bytes)
{
    forEachSample(destination, bytes, [this](Ring& ring, uint64_t mask, uint8_t* sample) {
        if (ring.readAt < ring.writeAt)
            std::memcpy(sample, &ring.samples[(ring.readAt++ & mask) * m_bytesPerSample], m_bytesPerSample);
        else
            std::memset(sample, 0, m_bytesPerSample);
    });
}

uint64_t AudioDelayLine::available() const
{
    if (m_rings.empty())
        return 0;
    uint64_t frames = UINT64_MAX;
    for (const Ring& ring : m_rings)
        frames = std::min(frames, ring.writeAt - ring.readAt);
    return frames * m_channels * m_bytesPerSample;
}
