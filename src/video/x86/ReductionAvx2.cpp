#include "video/ReductionLoops.h"

#include <immintrin.h>

namespace {

// The vertical filter of 8-bit lines (ReductionLoops.h gives its meaning) two taps an instruction:
// the samples of two lines are interleaved as 16-bit pairs and multiplied with the pair of their
// weights, and each block of 16 samples takes every tap while its sums stay in registers, so
// the output row is written once. The sums are the same exact 32-bit sums as the plain form's.
void filterVertically8Avx2(const uint8_t* const* lines, const int16_t* weights, int count, int length, int32_t* out)
{
    int k0 = 0;
    for (; k0 + 16 <= length; k0 += 16) {
        // Samples 0-3 and 8-11 in `low`, 4-7 and 12-15 in `high` (unpacking works per 128-bit lane).
        __m256i low = _mm256_set1_epi32(512), high = low;
        for (int t = 0; t < count; t += 2) {
            const bool pair = t + 1 < count;
            const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lines[t] + k0)));
            const __m256i b = pair ? _mm256_cvtepu8_epi16(
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(lines[t + 1] + k0)))
                                   : _mm256_setzero_si256();
            const uint32_t both = uint32_t(uint16_t(weights[t])) | (pair ? uint32_t(uint16_t(weights[t + 1])) << 16 : 0);
            const __m256i w = _mm256_set1_epi32(int32_t(both));
            low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), w));
            high = _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), w));
        }
        low = _mm256_srai_epi32(low, 10);
        high = _mm256_srai_epi32(high, 10);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k0), _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k0 + 8), _mm256_permute2x128_si256(low, high, 0x31));
    }
    for (int k = k0; k < length; ++k) {
        int32_t sum = 512;
        for (int t = 0; t < count; ++t)
            sum += weights[t] * int32_t(lines[t][k]);
        out[k] = sum >> 10;
    }
}

// The 16 x 16-bit products of one output position, added in pairs into eight 32-bit sums.
inline __m256i weightedPairs(const int16_t* samples, const int16_t* weights)
{
    return _mm256_madd_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples)),
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights)));
}

// Sums v0 .. v3 of eight lanes each into, per 128-bit lane, their four lane sums in order.
inline __m256i laneSums(__m256i v0, __m256i v1, __m256i v2, __m256i v3)
{
    return _mm256_hadd_epi32(_mm256_hadd_epi32(v0, v1), _mm256_hadd_epi32(v2, v3));
}

// The horizontal filter (ReductionLoops.h gives its meaning) for the 16 taps of 1920 -> 720, in
// both of its channels: eight positions at once, each one multiply-add and a sum across lanes.
// Other tap counts take the plain form.
void filterHorizontallyAvx2(const int16_t* samples, const int32_t* first, const int16_t* weights, int count,
                            int outputs, int maximum, int16_t* out, int outputStride)
{
    if (count != 16) {
        filterHorizontally(samples, first, weights, count, outputs, maximum, out, outputStride);
        return;
    }
    const __m256i rounding = _mm256_set1_epi32(1 << 17), top = _mm256_set1_epi32(maximum), zero = _mm256_setzero_si256();
    int j0 = 0;
    for (; j0 + 8 <= outputs; j0 += 8) {
        __m256i v[8];
        for (int n = 0; n < 8; ++n)
            v[n] = weightedPairs(samples + first[j0 + n], weights + ptrdiff_t(j0 + n) * 16);
        const __m256i a = laneSums(v[0], v[1], v[2], v[3]), b = laneSums(v[4], v[5], v[6], v[7]);
        __m256i sums = _mm256_add_epi32(_mm256_permute2x128_si256(a, b, 0x20), _mm256_permute2x128_si256(a, b, 0x31));
        sums = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(_mm256_add_epi32(sums, rounding), 18), zero), top);
        alignas(32) int32_t values[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(values), sums);
        for (int n = 0; n < 8; ++n)
            out[ptrdiff_t(j0 + n) * outputStride] = int16_t(values[n]);
    }
    filterHorizontally(samples, first + j0, weights + ptrdiff_t(j0) * 16, count, outputs - j0, maximum,
                       out + ptrdiff_t(j0) * outputStride, outputStride);
}

constexpr ReductionKernels kAvx2Kernels = {filterVertically8Avx2, filterVertically16, filterHorizontallyAvx2,
                                          narrowSamples};

} // namespace

const ReductionKernels& csc::avx2::reductionKernels() { return kAvx2Kernels; }
