#include "NoisyMedia.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

std::vector<uint8_t> movingNoisyUyvy(int width, int height, int index, std::mt19937& random)
{
    std::vector<uint8_t> picture(size_t(width) * size_t(height) * 2);
    std::uniform_int_distribution<int> noise(-12, 12);
    // The waves' terms of each column, line and diagonal, worked out once a frame, not once a pixel.
    std::vector<double> across(static_cast<size_t>(width)), down(static_cast<size_t>(height));
    std::vector<int> diagonal(static_cast<size_t>(width + height));
    for (int x = 0; x < width; ++x)
        across[size_t(x)] = std::sin((x + 11 * index) / 53.0);
    for (int y = 0; y < height; ++y)
        down[size_t(y)] = std::cos((y - 5 * index) / 41.0);
    for (int d = 0; d < width + height; ++d)
        diagonal[size_t(d)] = int(60 * std::sin((d + 7 * index) / 97.0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double wave = across[size_t(x)] * down[size_t(y)];
            const int luma = 126 + int(80 * wave) + noise(random);
            const int chroma = 128 + diagonal[size_t(x + y)] + noise(random);
            uint8_t* at = picture.data() + (size_t(y) * size_t(width) + size_t(x)) * 2;
            at[0] = uint8_t(std::clamp(chroma, 16, 240));
            at[1] = uint8_t(std::clamp(luma, 16, 235));
        }
    }
    return picture;
}

std::vector<uint8_t> v210Of(const std::vector<uint8_t>& uyvy, int width, int height)
{
    const int pitch = (width + 47) / 48 * 128;
    std::vector<uint8_t> frame(size_t(pitch) * height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = uyvy.data() + size_t(y) * width * 2;
        uint8_t* out = frame.data() + size_t(y) * size_t(pitch);
        // A width that is not a multiple of six (1280) ends in a group only partly in the picture.
        for (int group = 0; group * 6 < width; ++group) {
            for (int w = 0; w < 4; ++w) {
                uint32_t word = 0;
                for (int s = 0; s < 3; ++s) {
                    const int sample = group * 12 + w * 3 + s;
                    if (sample < width * 2)
                        word |= uint32_t(in[sample]) << 2 << (10 * s);
                }
                for (int b = 0; b < 4; ++b)
                    out[group * 16 + w * 4 + b] = uint8_t(word >> (8 * b));
            }
        }
    }
    return frame;
}

std::vector<uint8_t> noisyTone(uint32_t samples, int channel, uint32_t first)
{
    std::mt19937 random(first * 31 + uint32_t(channel));
    std::uniform_int_distribution<int> noise(-2000, 2000);
    std::vector<uint8_t> bytes(size_t(samples) * 3);
    for (uint32_t s = 0; s < samples; ++s) {
        const double phase = 2.0 * M_PI * 300.0 * (channel + 1) * double(first + s) / 48000.0;
        const auto value = int32_t(std::lround(std::sin(phase) * 0.2 * 8388607.0)) + noise(random);
        bytes[3 * s] = uint8_t(value);
        bytes[3 * s + 1] = uint8_t(value >> 8);
        bytes[3 * s + 2] = uint8_t(value >> 16);
    }
    return bytes;
}
