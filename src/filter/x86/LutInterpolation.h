#pragma once
// Vector forms of the trilinear LUT lookup (LutKernels.h). Where each code falls on its axis is
// worked out as makeLutAxis does, in single precision; each pixel's eight corner weights are
// products (red x green) x blue, and its three results sums of weight x value taken corner by
// corner in the same order as the scalar lookup, so every result is the same float, rounded by
// adding 0.5 and truncating. Values come from `points`: three 16-bit values a grid point (turned
// into floats exactly), and one more value after the last point (read, never used). Callers
// make sure the processor has the instruction set.

#include <cstdint>

struct LutCodes {
    const uint16_t* red;
    const uint16_t* green;
    const uint16_t* blue;
};

namespace lut::sse41 {
// `out` gets four values a pixel (the three columns, then one not used). `codes` is the number
// of input codes an axis has (256 or 1024).
void interpolate(const uint16_t* points, int32_t gridSize, int32_t codes, const LutCodes& in, int32_t count,
                 int32_t* out);
} // namespace lut::sse41

namespace lut::avx2 {
void interpolate(const uint16_t* points, int32_t gridSize, int32_t codes, const LutCodes& in, int32_t count,
                 int32_t* out);
} // namespace lut::avx2
