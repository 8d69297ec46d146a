#pragma once
// Per-channel peak and RMS levels of an interleaved buffer of little-endian samples, for the
// burnt-in meters and the interface's level display. A sample counts by its upper 16 bits (a
// 24-bit sample by its two upper bytes). Peak: the largest absolute value / 32768, with -32768
// counting as 32768. RMS: the square root of the mean of (sample / 32768) squared.
//
// Buffers of 2, 4 or 8 channels of 16- or 24-bit samples are read eight samples a step with
// SIMD; only whole steps are read (a remainder of frames at the end is left out) while the
// mean still divides by the full frame count. The sums are exact integers, so the SIMD paths
// and their scalar twins agree bit for bit. Pure functions: any thread, any time.

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kMaxLevelChannels = 32;

// Fills peaks[c] and rms[c] for the first min(channels, 32) channels.
void computeAudioLevels(const uint8_t* samples, uint32_t frames, uint32_t bytesPerSample, uint32_t channels,
                        float* peaks, float* rms);

// The layouts behind computeAudioLevels: 2, 4 or 8 channels of 2- or 3-byte samples, and any
// other layout (every sample of every frame, any sample size of at least 2 bytes).
void computeLevels2ch(const uint8_t* samples, uint32_t frames, uint32_t bytesPerSample, float* peaks, float* rms);
void computeLevels4ch(const uint8_t* samples, uint32_t frames, uint32_t bytesPerSample, float* peaks, float* rms);
void computeLevels8ch(const uint8_t* samples, uint32_t frames, uint32_t bytesPerSample, float* peaks, float* rms);
void computeLevelsAnyLayout(const uint8_t* samples, uint32_t frames, uint32_t bytesPerSample, uint32_t channels,
                            float* peaks, float* rms);
// The scalar twin of the 2-, 4- and 8-channel SIMD paths: the same steps, sample by sample.
void computeLevelsSteppedScalar(const uint8_t* samples, uint32_t frames, uint32_t bytesPerSample, uint32_t channels,
                                float* peaks, float* rms);

// 20 log10(|level|) + 60: 0 dBFS gives 60, -60 dBFS gives 0.
float levelToMeterDb(float level);
