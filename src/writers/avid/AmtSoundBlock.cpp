/*
 * Checks that an interleaved sound block splits into whole sample frames, then copies one channel
 * at a time into a shared 24-bit buffer.
 */
#include "writers/avid/AmtSoundBlock.h"

#include <cstring>

bool AmtSoundBlock::check(uint32_t size, uint32_t bytesPerSample, uint32_t channels, uint32_t tracks,
                          uint32_t& samples, const char*& reason)
{
    if (bytesPerSample < 2 || bytesPerSample > 4) {
        reason = "samples are not 2, 3 or 4 bytes wide";
        return false;
    }
    if (channels < tracks) {
        reason = "the block has fewer channels than the clip has sound tracks";
        return false;
    }
    // The division needs at least one channel, which holds when tracks is 1 or more. Three-byte
    // stereo gives 6, so 9600 bytes are 1600 samples.
    const uint64_t frameBytes = uint64_t(bytesPerSample) * channels;
    if (size % frameBytes != 0) {
        reason = "the block is not whole sample frames";
        return false;
    }
    // This limit keeps channel() inside m_bytes, which has room for kMaxSamples x 3 bytes.
    if (size / frameBytes > kMaxSamples) {
        reason = "the block holds more samples than a frame has";
        return false;
    }
    samples = uint32_t(size / frameBytes);
    return true;
}

const uint8_t* AmtSoundBlock::channel(const uint8_t* block, uint32_t bytesPerSample, uint32_t channels,
                                      uint32_t channel, uint32_t samples)
{
    const size_t stride = size_t(bytesPerSample) * channels;
    const uint8_t* in = block + size_t(channel) * bytesPerSample;
    uint8_t* out = m_bytes.data();
    for (uint32_t s = 0; s < samples; ++s, in += stride, out += 3) {
        // The three most significant bytes of the little-endian sample; a 2-byte one moves up.
        if (bytesPerSample == 2) {
            out[0] = 0;
            std::memcpy(out + 1, in, 2);
        } else {
            // The offset is 0 for 3-byte samples and 1 for 4-byte ones, dropping the lowest byte.
            std::memcpy(out, in + (bytesPerSample - 3), 3);
        }
    }
    return m_bytes.data();
}
