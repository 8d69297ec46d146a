#pragma once
// A sine test tone at one tenth of full scale, written as little-endian integer samples into
// one channel of interleaved audio. The sample index counts on across calls, so consecutive
// frames carry one continuous tone.

#include <cstdint>

class ToneGenerator {
public:
    // 2*pi/48000: radians per sample for each hertz.
    static constexpr double kRadiansPerSampleHz = 0.0001308997;

    // `amplitude` is full scale (0x800000 for 3-byte samples).
    ToneGenerator(double frequencyHz, int32_t amplitude, uint32_t bytesPerSample);

    // Writes `count` samples, one every `stride` samples, from `output` on.
    void generate(uint8_t* output, uint32_t count, uint32_t stride);

    uint64_t sampleIndex() const { return m_sampleIndex; }

private:
    uint64_t m_sampleIndex = 0;
    double m_phaseStep;
    int32_t m_amplitude;
    uint32_t m_bytesPerSample;
};
