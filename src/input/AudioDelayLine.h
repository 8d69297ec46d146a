#pragma once
// Delays each channel of interleaved audio by its own number of milliseconds: one ring per
// channel, pre-filled with the delay's worth of silence (48 samples a millisecond). Writing a
// block and reading back as many bytes gives the block delayed. One thread uses it at a time.

#include <cstdint>
#include <vector>

class AudioDelayLine {
public:
    // Channels without an entry, and negative delays, are not delayed.
    AudioDelayLine(const std::vector<int32_t>& delaysMs, uint32_t channels, uint32_t bytesPerSample);

    // Splits whole sample frames into the rings; a ring that would overflow loses its oldest
    // samples.
    void write(const uint8_t* data, uint32_t bytes);
    // Interleaves up to `bytes` of delayed samples; channels that run dry give silence.
    void read(uint8_t* destination, uint32_t bytes);
    // Bytes of whole sample frames that every channel can give.
    uint64_t available() const;

private:
    struct Ring {
        std::vector<uint8_t> samples; // a power of two of samples
        uint64_t readAt = 0;          // in samples, counting on without wrapping
        uint64_t writeAt = 0;
    };

    // Calls step(ring, index mask, sample) for every whole sample frame, channel by channel.
    template <typename Byte, typename Step>
    void forEachSample(Byte* block, uint32_t bytes, Step step);

    uint32_t m_channels;
    uint32_t m_bytesPerSample;
    std::vector<Ring> m_rings;
};
