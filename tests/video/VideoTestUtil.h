#pragma once
// Helpers of the video tests: picture buffers, the v210 sample layout read and written one
// sample at a time, and ffmpeg as the independent reference. Temporary folders and whole-file
// reads and writes are those of the shared test helpers.

#include "../support/ByteOrder.h"
#include "../support/TempFolder.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vt {

inline int v210Pitch(int width) { return (width + 47) / 48 * 128; }

// Sample s of a v210 line (two samples a pixel, Cb Y Cr Y order).
inline uint32_t v210Get(const uint8_t* line, int s)
{
    const uint8_t* w = line + s / 12 * 16 + s % 12 / 3 * 4;
    const uint32_t word = w[0] | w[1] << 8 | w[2] << 16 | uint32_t(w[3]) << 24;
    return word >> (s % 3 * 10) & 0x3FF;
}
inline void v210Put(uint8_t* line, int s, uint32_t v)
{
    uint8_t* w = line + s / 12 * 16 + s % 12 / 3 * 4;
    uint32_t word = w[0] | w[1] << 8 | w[2] << 16 | uint32_t(w[3]) << 24;
    const int shift = s % 3 * 10;
    word = (word & ~(0x3FFu << shift)) | (v & 0x3FF) << shift;
    for (int i = 0; i < 4; ++i)
        w[i] = static_cast<uint8_t>(word >> (8 * i));
}

inline std::vector<uint8_t> randomBytes(size_t size, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(rng());
    return bytes;
}

// A v210 picture of random 10-bit samples (top bits 0, padding 0).
inline std::vector<uint8_t> randomV210(int width, int height, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> pic(size_t(v210Pitch(width)) * height);
    for (int y = 0; y < height; ++y)
        for (int s = 0; s < 2 * width; ++s)
            v210Put(pic.data() + size_t(y) * v210Pitch(width), s, rng() & 0x3FF);
    return pic;
}

// Runs "ffmpeg -v error -y <arguments>"; true when it exits with 0.
bool ffmpeg(const std::string& arguments);
// The output of "ffprobe -v error <arguments>".
std::string ffprobe(const std::string& arguments);

} // namespace vt
