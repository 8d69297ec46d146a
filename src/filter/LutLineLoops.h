#pragma once
// The loops of the LUT's line kernels around the lookup: r210 and v210 words to the input codes
// and back, and Y'CbCr pixel pairs to R'G'B' codes and the results back to pairs. Plain loops,
// included by the scalar kernels and by each vector unit, whose compiler turns them into vector
// code; internal linkage, so the forms never mix. lineLoopsHere() gives the forms of the unit
// that calls it.

#include "filter/x86/LutInterpolation.h"

#include <cstdint>
#include <cstring>

namespace {

inline uint32_t wordAt(const uint8_t* p)
{
    uint32_t word;
    std::memcpy(&word, p, 4);
    return word; // little-endian, as the processors this runs on
}

inline void putWord(uint8_t* p, uint32_t word) { std::memcpy(p, &word, 4); }

void rgb10Codes(const uint8_t* words, int32_t count, uint16_t* red, uint16_t* green, uint16_t* blue)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t word = __builtin_bswap32(wordAt(words + 4 * i));
        red[i] = static_cast<uint16_t>((word >> 20) & 0x3FF);
        green[i] = static_cast<uint16_t>((word >> 10) & 0x3FF);
        blue[i] = static_cast<uint16_t>(word & 0x3FF);
    }
}

void rgb10Words(const int32_t* results, int32_t count, uint8_t* words)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t* r = results + 4 * i;
        putWord(words + 4 * i,
                __builtin_bswap32(0xC0000000u | uint32_t(r[0]) << 20 | uint32_t(r[1]) << 10 | uint32_t(r[2])));
    }
}

void v210Samples(const uint8_t* words, int32_t count, uint16_t* samples)
{
    for (int32_t w = 0; w < count; ++w) {
        const uint32_t word = wordAt(words + 4 * w);
        for (int s = 0; s < 3; ++s)
            samples[3 * w + s] = static_cast<uint16_t>((word >> (10 * s)) & 0x3FF);
    }
}

void v210Words(const uint8_t* source, const uint16_t* samples, int32_t count, uint8_t* words)
{
    for (int32_t w = 0; w < count; ++w)
        putWord(words + 4 * w, (wordAt(source + 4 * w) & 0xC0000000u) | samples[3 * w] |
                                   uint32_t(samples[3 * w + 1]) << 10 | uint32_t(samples[3 * w + 2]) << 20);
}

// No library templates in these loops: an instance made in a vector unit could serve the others.
inline uint16_t clampedCode(int32_t value, int32_t top)
{
    return static_cast<uint16_t>(value < 0 ? 0 : value > top ? top : value);
}

template <class Sample>
void pairsToCodes(const LutYuvToRgb& c, const Sample* p, int32_t pairs, uint16_t* red, uint16_t* green, uint16_t* blue)
{
    // The weights as locals: the compiler need not read them again after every store.
    const LutYuvToRgb w = c;
    for (int32_t i = 0; i < pairs; ++i) {
        const int32_t cb = p[4 * i], cr = p[4 * i + 2];
        for (int k = 0; k < 2; ++k) {
            const int32_t y = p[4 * i + 1 + 2 * k];
            red[2 * i + k] = clampedCode((w.y * y + w.crR * cr + w.offR) >> w.shift, w.top);
            green[2 * i + k] = clampedCode((w.y * y - w.cbG * cb - w.crG * cr + w.offG) >> w.shift, w.top);
            blue[2 * i + k] = clampedCode((w.y * y + w.cbB * cb + w.offB) >> w.shift, w.top);
        }
    }
}

// The first pixel of a pair gives its Cb (third column), Y0 (first) and Cr (second), the second
// pixel its Y1.
template <class Sample>
void resultsToPairs(const int32_t* results, int32_t pairs, Sample* p)
{
    for (int32_t i = 0; i < pairs; ++i) {
        const int32_t* a = results + 8 * i;
        p[4 * i] = static_cast<Sample>(a[2]);
        p[4 * i + 1] = static_cast<Sample>(a[0]);
        p[4 * i + 2] = static_cast<Sample>(a[1]);
        p[4 * i + 3] = static_cast<Sample>(a[4]);
    }
}

inline LutLineLoops lineLoopsHere()
{
    return {rgb10Codes,           rgb10Words,           v210Samples,           v210Words,
            pairsToCodes<uint8_t>, pairsToCodes<uint16_t>, resultsToPairs<uint8_t>, resultsToPairs<uint16_t>};
}

} // namespace
