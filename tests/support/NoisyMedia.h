#pragma once
// Noisy media for the writers' tests: UYVY pictures of waves that move with the frame number, their
// v210 frames, and noisy 24-bit tones.

#include <cstdint>
#include <random>
#include <vector>

// UYVY pictures of waves that move with the frame number, with noise on every sample.
std::vector<uint8_t> movingNoisyUyvy(int width, int height, int index, std::mt19937& random);

// A v210 frame of an 8-bit UYVY picture, every sample two bits up (so its low bits are 0).
std::vector<uint8_t> v210Of(const std::vector<uint8_t>& uyvy, int width, int height);

// Noisy tones of one channel, 3 bytes per sample, little-endian.
std::vector<uint8_t> noisyTone(uint32_t samples, int channel, uint32_t first);
