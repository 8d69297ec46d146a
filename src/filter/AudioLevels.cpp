#include "filter/AudioLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <smmintrin.h>

namespace {

// Eight 16-bit samples from 16 bytes.
__m128i loadSamples16(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Eight 24-bit samples from 24 bytes, each as its two upper bytes.
__m128i loadSamples24(const uint8_t* p)
{
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    const __m128i fromLow = _mm_setr_epi8(1, 2, 4, 5, 7, 8, 10, 11, 13, 14, -1, -1, -1, -1, -1, -1);
    const __m128i fromHigh = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 8, 9, 11, 12, 14, 15);
    return _mm_or_si128(_mm_shuffle_epi8(low, fromLow), _mm_shuffle_epi8(high, fromHigh));
}

// Exact per-lane accumulators of the eight lanes of a step.
struct LaneSums {
    std::array<uint16_t, 8> peak{};    // largest absolute value, 32768 for -32768
    std::array<uint64_t, 8> squares{}; // sum of squared samples
};

void finish(const LaneSums& lanes, uint32_t channels, uint32_t frames, float* peaks, float* rms)
{
    for (uint32_t c = 0; c < channels; ++c) {
        uint32_t peak = 0;
        uint64_t squares = 0;
        for (uint32_t lane = c; lane < 8; lane += channels) {
            peak = std::max<uint32_t>(peak, lanes.peak[lane]);
            squares += lanes.squares[lane];
        }
        peaks[c] = float(peak) / 32768.0f;
        rms[c] = frames ? float(std::sqrt(double(squares) / (32768.0 * 32768.0) / frames)) : 0.0f;
    }
}

__m128i addSquares(__m128i sums, __m128i squares32)
{
    return _mm_add_epi64(sums, _mm_cvtepu32_epi64(squares32));
}

// `channels` of 2, 4 or 8; 2- or 3-byte samples.
void computeStepped(const uint8_t* samples, uint32_t frames, uint32_t bytesPerSample, uint32_t channels, float* peaks,
                    float* rms)
{
    const uint32_t framesPerStep = 8 / channels;
    const uint32_t steps = frames / framesPerStep;
    const size_t stepBytes = bytesPerSample == 3 ? 24 : 16;
    __m128i peak = _mm_setzero_si128();
    __m128i sums[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    for (uint32_t step = 0; step < steps; ++step) {
        const uint8_t* p = samples + step * stepBytes;
        const __m128i v = bytesPerSample == 3 ? loadSamples24(p) : loadSamples16(p);
        peak = _mm_max_epu16(peak, _mm_abs_epi16(v));
        const __m128i low = _mm_cvtepi16_epi32(v);
        const __m128i high = _mm_cvtepi16_epi32(_mm_srli_si128(v, 8));
        const __m128i lowSquares = _mm_mullo_epi32(low, low);
        const __m128i highSquares = _mm_mullo_epi32(high, high);
        sums[0] = addSquares(sums[0], lowSquares);
        sums[1] = addSquares(sums[1], _mm_srli_si128(lowSquares, 8));
        sums[2] = addSquares(sums[2], highSquares);
        sums[3] = addSquares(sums[3], _mm_srli_si128(highSquares, 8));
    }
    LaneSums lanes;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.peak.data()), peak);
    for (int i = 0; i < 4; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.squares.data() + 2 * i), sums[i]);
    finish(lanes, channels, frames, peaks, rms);
}

// The upper 16 bits of a little-endian sample of `bytesPerSample` (at least 2) bytes.
int32_t upperSample(const uint8_t* sample, uint32_t bytesPerSample)
{
    const uint8_t* top = sample + bytesPerSample - 2;
    return int32_t(int16_t(uint16_t(top[0] | top[1] << 8)));
}

bool hasStepPath(uint32_t channels, uint32_t bytesPerSample)
{
    return (channels == 2 || channels == 4 || channels == 8) && (bytesPerSample == 2 || bytesPerSample == 3);
}

} // namespace

void computeLevels2ch(const uint8_t* samples, uint32_t frames, uint32_t bytesPerSample, float* peaks, float* rms)
{
    computeStepped(samples, frames, bytesPerSample, 2, peaks, rms);
}

void computeLevels4ch(const uint8_t* samples, uint32_t frames, uint32_t bytesPerSample, float* peaks, float* rms)
{
    computeStepped(samples, frames, bytesPerSample, 4, peaks, rms);
}

void computeLevels8ch(const uint8_t* samples, uint32_t frames, uint32_t bytesPerSample, float* peaks, float* rms)
{
    computeStepped(samples, frames, bytesPerSample, 8, peaks, rms);
}

void computeLevelsSteppedScalar(const uint8_t* samples, uint32_t frames, uint32_t bytesPerSample, uint32_t channels,
                                float* peaks, float* rms)
{
    const uint32_t steps = frames / (8 / channels);
    LaneSums lanes;
    for (uint32_t step = 0; step < steps; ++step) {
        for (uint32_t lane = 0; lane < 8; ++lane) {
            const int32_t value = upperSample(samples + (size_t(step) * 8 + lane) * bytesPerSample, bytesPerSample);
            lanes.peak[lane] = uint16_t(std::max<int32_t>(lanes.peak[lane], std::abs(value)));
            lanes.squares[lane] += uint64_t(int64_t(value) * value);
        }
    }
    finish(lanes, channels, frames, peaks, rms);
}

void computeLevelsAnyLayout(const uint8_t* samples, uint32_t frames, uint32_t bytesPerSample, uint32_t channels,
                            float* peaks, float* rms)
{
    const uint32_t measured = std::min(channels, kMaxLevelChannels);
    for (uint32_t c = 0; c < measured; ++c) {
        uint32_t peak = 0;
        uint64_t squares = 0;
        if (bytesPerSample >= 2) {
            for (uint32_t frame = 0; frame < frames; ++frame) {
                const int32_t value =
                    upperSample(samples + (size_t(frame) * channels + c) * bytesPerSample, bytesPerSample);
                peak = std::max<uint32_t>(peak, uint32_t(std::abs(value)));
                squares += uint64_t(int64_t(value) * value);
            }
        }
        peaks[c] = float(peak) / 32768.0f;
        rms[c] = frames ? float(std::sqrt(double(squares) / (32768.0 * 32768.0) / frames)) : 0.0f;
    }
}

void computeAudioLevels(const uint8_t* samples, uint32_t frames, uint32_t bytesPerSample, uint32_t channels,
                        float* peaks, float* rms)
{
    if (!samples || channels == 0)
        return;
    if (hasStepPath(channels, bytesPerSample))
        computeStepped(samples, frames, bytesPerSample, channels, peaks, rms);
    else
        computeLevelsAnyLayout(samples, frames, bytesPerSample, channels, peaks, rms);
}

float levelToMeterDb(float level)
{
    return 20.0f * std::log10(std::fabs(level)) + 60.0f;
}
