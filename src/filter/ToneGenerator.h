#pragma once
// The test tone of the audio router: a sine at a tenth of full scale for 48 kHz audio, written
// into one channel of an interleaved buffer. Its phase runs on from one call to the next for as
// long as the generator lives.

#include <cstdint>

namespace audio {

class ToneGenerator {
public:
    // `bytesPerSample` is 2, 3 or 4 (little-endian signed samples).
    ToneGenerator(uint32_t frequency, uint32_t bytesPerSample);

    // Writes `count` samples, one every `stride` samples (the number of interleaved channels).
    void fill(uint8_t* destination, uint32_t count, uint32_t stride);

private:
    // The counter runs modulo one second of samples, where a tone of whole hertz starts over
    // exactly, so that its single-precision phase stays exact however long the tone plays.
    uint32_t m_sample = 0;
    float m_step;      // radians per sample
    float m_amplitude; // full scale of the sample width
    uint32_t m_bytesPerSample;
};

} // namespace audio
