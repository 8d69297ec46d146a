#pragma once
// The loops of the filtered reduction (FilteredReduction.h), in plain integer code that the
// compiler vectorises: included by FilteredReduction.cpp for the scalar level and by one file per
// instruction set in x86/ (internal linkage, so the forms never mix), where the AVX2 file takes
// the 8-bit vertical and the 16-tap horizontal loops in forms of its own. Every sum is exact in
// 32 bits, so all forms give the same samples.

#include "video/FilteredReduction.h"

#include <algorithm>
#include <cstdint>

namespace {

// out[k] = (512 + sum of weights[t] x lines[t][k]) >> 10: 16 x the filtered sample value.
template <typename T>
void filterVertically(const T* const* lines, const int16_t* weights, int count, int length, int32_t* out)
{
    const T* first = lines[0];
    const int32_t w0 = weights[0];
    for (int k = 0; k < length; ++k)
        out[k] = 512 + w0 * int32_t(first[k]);
    for (int t = 1; t < count; ++t) {
        const T* line = lines[t];
        const int32_t w = weights[t];
        if (w == 0)
            continue;
        for (int k = 0; k < length; ++k)
            out[k] += w * int32_t(line[k]);
    }
    for (int k = 0; k < length; ++k)
        out[k] >>= 10;
}

void filterVertically8(const uint8_t* const* lines, const int16_t* weights, int count, int length, int32_t* out)
{
    filterVertically(lines, weights, count, length, out);
}

void filterVertically16(const int16_t* const* lines, const int16_t* weights, int count, int length, int32_t* out)
{
    filterVertically(lines, weights, count, length, out);
}

// Output j = the taps of j over samples[first[j] ..], rounded (14 bits of weight and the 4 of
// the vertical sums) and clamped to 0 .. maximum, at out[j x outputStride].
void filterHorizontally(const int16_t* samples, const int32_t* first, const int16_t* weights, int count, int outputs,
                        int maximum, int16_t* out, int outputStride)
{
    for (int j = 0; j < outputs; ++j) {
        const int16_t* in = samples + first[j];
        const int16_t* w = weights + ptrdiff_t(j) * count;
        int32_t sum = 1 << 17;
        for (int t = 0; t < count; ++t)
            sum += int32_t(w[t]) * int32_t(in[t]);
        out[ptrdiff_t(j) * outputStride] = int16_t(std::min(std::max(sum >> 18, 0), maximum));
    }
}

// out[k] = samples[k x stride] clamped to 16 bits; Stride, when not 0, is the stride known when
// compiled (2 for the luma, 4 for the chroma of an interleaved line), which lets the loop vectorise.
template <int Stride>
void narrowEvery(const int32_t* samples, int stride, int count, int16_t* out)
{
    const ptrdiff_t step = Stride ? Stride : stride;
    for (int k = 0; k < count; ++k)
        out[k] = int16_t(std::clamp(samples[k * step], -32768, 32767));
}

void narrowSamples(const int32_t* samples, int stride, int count, int16_t* out)
{
    switch (stride) {
    case 2: narrowEvery<2>(samples, stride, count, out); break;
    case 4: narrowEvery<4>(samples, stride, count, out); break;
    default: narrowEvery<0>(samples, stride, count, out);
    }
}

constexpr ReductionKernels kReductionKernels = {filterVertically8, filterVertically16, filterHorizontally,
                                                narrowSamples};

} // namespace
