#pragma once
// One frame's sound as the toolkit writers hand it over: each channel of an interleaved block
// converted to 24-bit little-endian samples (2-byte samples gain a zero low byte, 4-byte samples
// lose their lowest) in a buffer of one frame's samples, made once per writer.

#include <array>
#include <cstdint>

class AmtSoundBlock {
public:
    // The most samples of one frame at 48 kHz (23.976 frames a second).
    static constexpr uint32_t kMaxSamples = 2002;

    // The samples per channel of a block of `size` bytes with `channels` interleaved channels
    // of `bytesPerSample` bytes, when `tracks` channels of it can be written: false, with the
    // reason, for a sample width other than 2 to 4 bytes, fewer channels than tracks, a size
    // that is not whole sample frames, or more samples than a frame has.
    static bool check(uint32_t size, uint32_t bytesPerSample, uint32_t channels, uint32_t tracks, uint32_t& samples,
                      const char*& reason);

    // Channel `channel` of a checked block; `samples` x 3 bytes, valid until the next call.
    const uint8_t* channel(const uint8_t* block, uint32_t bytesPerSample, uint32_t channels, uint32_t channel,
                           uint32_t samples);

private:
    alignas(16) std::array<uint8_t, kMaxSamples * 3> m_bytes{};
};
