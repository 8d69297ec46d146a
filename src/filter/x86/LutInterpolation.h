#pragma once
// Vector forms of the trilinear LUT lookup (LutKernels.h). Each pixel's eight corner weights are
// products (red x green) x blue in single precision, and its three results sums of weight x
// value taken corner by corner in the same order as the scalar lookup, so every result is the
// same float, rounded by adding 0.5 and truncating. Values come from `points`: four floats a
// grid point (the three columns and 0). Callers make sure the processor has the instruction set.

#include "filter/LutKernels.h"

#include <cstdint>

namespace lut::sse41 {
// `rgb` holds three input codes a pixel; `out` gets four values a pixel (the fourth is 0).
void interpolate(const float* points, const LutAxisStep* axis, int32_t gridSize, const uint16_t* rgb, int32_t count,
                 int32_t* out);
} // namespace lut::sse41

namespace lut::avx2 {
void interpolate(const float* points, const LutAxisStep* axis, int32_t gridSize, const uint16_t* rgb, int32_t count,
                 int32_t* out);
} // namespace lut::avx2
