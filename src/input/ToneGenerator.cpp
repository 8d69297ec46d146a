#include "input/ToneGenerator.h"

#include <cmath>

ToneGenerator::ToneGenerator(double frequencyHz, int32_t amplitude, uint32_t bytesPerSample)
    : m_phaseStep(frequencyHz * kRadiansPerSampleHz), m_amplitude(amplitude), m_bytesPerSample(bytesPerSample)
{
}

void ToneGenerator::generate(uint8_t* output, uint32_t count, uint32_t stride)
{
    const size_t step = size_t{stride} * m_bytesPerSample;
    for (uint32_t i = 0; i < count; ++i, ++m_sampleIndex, output += step) {
        const auto value = static_cast<int32_t>(std::sin(double(m_sampleIndex) * m_phaseStep) * 0.1 * m_amplitude);
        for (uint32_t b = 0; b < m_bytesPerSample; ++b)
            output[b] = uint8_t(uint32_t(value) >> (8 * b));
    }
}
