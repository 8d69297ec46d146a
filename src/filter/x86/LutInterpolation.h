#pragma once
// Vector forms of the LUT lookup (LutKernels.h), trilinear and tetrahedral. Where each code falls
// on its axis is worked out as makeLutAxis does, in single precision; each pixel's corner weights
// are those of the scalar lookup (trilinear: products (red x green) x blue; tetrahedral:
// differences of the sorted fractions), and its three results sums of weight x value taken
// corner by corner in the same order as the scalar lookup, so every result is the same float,
// rounded by adding 0.5 and truncating. Values come from `points`: three 16-bit values a grid
// point (turned into floats exactly), and one more value after the last point (read, never
// used). Callers make sure the processor has the instruction set.

#include "filter/LUTProcessor.h"

#include <cstdint>

struct LutCodes {
    const uint16_t* red;
    const uint16_t* green;
    const uint16_t* blue;
};

struct LutPoints {
    const uint16_t* values;
    int32_t gridSize;
    int32_t codes; // the input codes an axis has (256 or 1024)
    LutInterpolation interpolation;
};

// Studio-range Y'CbCr to full-range R'G'B' in fixed point, for one matrix and bit depth.
struct LutYuvToRgb {
    int32_t y, crR, cbG, crG, cbB; // weights with `shift` fractional bits
    int32_t offR, offG, offB;      // black and neutral chroma taken out, half a code added
    int32_t shift, top;
};

// The loops of LutLineLoops.h in one instruction set. Pixel pairs are Cb Y0 Cr Y1; the results
// four values a pixel.
struct LutLineLoops {
    void (*rgb10Codes)(const uint8_t* words, int32_t count, uint16_t* red, uint16_t* green, uint16_t* blue);
    void (*rgb10Words)(const int32_t* results, int32_t count, uint8_t* words);
    // `count` words of three samples; the words written keep the top bits of those in `source`.
    void (*v210Samples)(const uint8_t* words, int32_t count, uint16_t* samples);
    void (*v210Words)(const uint8_t* source, const uint16_t* samples, int32_t count, uint8_t* words);
    void (*yuv8PairsToCodes)(const LutYuvToRgb&, const uint8_t* pairs, int32_t count, uint16_t* red, uint16_t* green,
                             uint16_t* blue);
    void (*yuv10PairsToCodes)(const LutYuvToRgb&, const uint16_t* pairs, int32_t count, uint16_t* red,
                              uint16_t* green, uint16_t* blue);
    void (*resultsToYuv8Pairs)(const int32_t* results, int32_t count, uint8_t* pairs);
    void (*resultsToYuv10Pairs)(const int32_t* results, int32_t count, uint16_t* pairs);
};

namespace lut::sse41 {
// `out` gets four values a pixel (the three columns, then one not used).
void interpolate(const LutPoints& points, const LutCodes& in, int32_t count, int32_t* out);
LutLineLoops lineLoops();
} // namespace lut::sse41

namespace lut::avx2 {
void interpolate(const LutPoints& points, const LutCodes& in, int32_t count, int32_t* out);
LutLineLoops lineLoops();
} // namespace lut::avx2
