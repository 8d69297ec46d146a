#include "writers/op1a/Aes3Element.h"

#include <cstddef>

namespace {

constexpr uint32_t kElementChannels = 8;
constexpr size_t kHeaderBytes = 4;
constexpr size_t kSubframeBytes = 4;
constexpr uint8_t kBlockStart = 0x08;

// The sample left-justified in 24 bits: narrower samples fill the top bytes, 32-bit samples
// lose their lowest byte.
uint32_t sampleAs24Bits(const uint8_t* sample, uint32_t bytes)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(sample[i]) << (8 * i);
    return bytes <= 3 ? value << (8 * (3 - bytes)) : value >> 8;
}

} // namespace

std::vector<uint8_t> buildAes3Element(const uint8_t* samples, uint32_t channels, uint32_t sampleCount,
                                      uint32_t bitsPerSample)
{
    const uint32_t bytes = bitsPerSample / 8;
    if (channels == 0 || channels > kElementChannels || bitsPerSample % 8 != 0 || bytes == 0 || bytes > 4 ||
        sampleCount > 0xFFFF || (!samples && sampleCount > 0))
        return {};
    std::vector<uint8_t> element(kHeaderBytes + size_t{sampleCount} * kElementChannels * kSubframeBytes, 0);
    element[1] = static_cast<uint8_t>(sampleCount);
    element[2] = static_cast<uint8_t>(sampleCount >> 8);
    element[3] = static_cast<uint8_t>((1u << channels) - 1);
    uint8_t* out = element.data() + kHeaderBytes;
    const uint8_t* in = samples;
    for (uint32_t i = 0; i < sampleCount; ++i) {
        for (uint32_t c = 0; c < kElementChannels; ++c, out += kSubframeBytes) {
            out[0] = static_cast<uint8_t>(c);
            if (c >= channels)
                continue;
            const uint32_t v = sampleAs24Bits(in, bytes);
            in += bytes;
            out[0] |= static_cast<uint8_t>((i == 0 && c == 0 ? kBlockStart : 0) | (v & 0x0F) << 4);
            out[1] = static_cast<uint8_t>(v >> 4);
            out[2] = static_cast<uint8_t>(v >> 12);
            out[3] = static_cast<uint8_t>((v >> 20) & 0x0F);
        }
    }
    return element;
}
