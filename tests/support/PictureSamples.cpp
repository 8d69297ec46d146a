#include "PictureSamples.h"

#include <algorithm>
#include <cstdlib>

std::vector<uint16_t> samplesOf2vuy(const uint8_t* picture, int width, int height, size_t pitch)
{
    std::vector<uint16_t> samples;
    for (int y = 0; y < height; ++y)
        samples.insert(samples.end(), picture + size_t(y) * pitch, picture + size_t(y) * pitch + 2 * size_t(width));
    return samples;
}

std::vector<uint16_t> samplesOfV210(const uint8_t* picture, int width, int height, size_t pitch)
{
    std::vector<uint16_t> samples;
    for (int y = 0; y < height; ++y)
        for (int s = 0; s < 2 * width; ++s) {
            const uint8_t* word = picture + size_t(y) * pitch + size_t(s / 3) * 4;
            const uint32_t value = uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16
                                   | uint32_t(word[3]) << 24;
            samples.push_back(uint16_t((value >> (10 * (s % 3))) & 0x3FF));
        }
    return samples;
}

std::vector<uint16_t> samplesOfPlanar422(const std::vector<uint8_t>& planes, int width, int height, bool sixteenBit)
{
    const size_t lumaCount = size_t(width) * size_t(height), chromaWidth = size_t(width + 1) / 2;
    const size_t chromaCount = chromaWidth * size_t(height);
    auto at = [&](size_t index) -> uint16_t {
        return sixteenBit ? uint16_t(planes.at(2 * index) | planes.at(2 * index + 1) << 8) : planes.at(index);
    };
    std::vector<uint16_t> samples;
    for (size_t y = 0; y < size_t(height); ++y)
        for (size_t x = 0; x < size_t(width); ++x) {
            const size_t chroma = y * chromaWidth + x / 2;
            samples.push_back(at(lumaCount + (x % 2 ? chromaCount : 0) + chroma));
            samples.push_back(at(y * size_t(width) + x));
        }
    return samples;
}

int maxSampleDifference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return 65536;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}
