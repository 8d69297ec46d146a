/*
 * Computes each sine sample from a running counter and writes it lowest byte first, leaving the
 * bytes between strides untouched.
 */
#include "filter/ToneGenerator.h"

#include <cmath>

namespace audio {

namespace {
constexpr uint32_t kSampleRate = 48000;
constexpr float kRadiansPerHertzSample = 0.0001308997f; // 2 pi / 48000
constexpr float kLevel = 0.1f;
} // namespace

// The amplitude is 2 to the power (bits - 1): 2 bytes give 32768, which kLevel brings down to a
// peak of about 3276.
ToneGenerator::ToneGenerator(uint32_t frequency, uint32_t bytesPerSample)
    : m_step(kRadiansPerHertzSample * static_cast<float>(frequency))
    , m_amplitude(std::ldexp(1.0f, static_cast<int>(8 * bytesPerSample) - 1))
    , m_bytesPerSample(bytesPerSample)
{
}

void ToneGenerator::fill(uint8_t* destination, uint32_t count, uint32_t stride)
{
    // In bytes: 2 interleaved channels of 3-byte samples give 6.
    const size_t step = size_t(stride) * m_bytesPerSample;
    for (uint32_t i = 0; i < count; ++i, destination += step) {
        const float phase = static_cast<float>(m_sample) * m_step;
        const auto value = static_cast<int32_t>(std::sin(phase) * kLevel * m_amplitude);
        for (uint32_t byte = 0; byte < m_bytesPerSample; ++byte)
            destination[byte] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * byte));
        m_sample = (m_sample + 1) % kSampleRate;
    }
}

} // namespace audio
