#pragma once
// v210 as the benchmarks make their source pictures: 10-bit samples in the order Cb Y Cr Y,
// three to a little-endian 32-bit word, lines padded to 48 pixels (128 bytes).

#include <cstddef>
#include <cstdint>

inline int v210Pitch(int width)
{
    return (width + 47) / 48 * 128;
}

// Packs `count` samples of a line into `line`.
inline void packV210Line(const uint32_t* samples, size_t count, uint8_t* line)
{
    for (size_t w = 0; w * 3 < count; ++w) {
        uint32_t word = 0;
        for (size_t k = 0; k < 3 && w * 3 + k < count; ++k)
            word |= (samples[w * 3 + k] & 0x3FF) << (10 * k);
        for (size_t b = 0; b < 4; ++b)
            line[4 * w + b] = uint8_t(word >> (8 * b));
    }
}
