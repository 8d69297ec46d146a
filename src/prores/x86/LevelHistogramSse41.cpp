// The SSE4.1 twin of the slice coder's level histogram: eight magnitudes at a time are compared
// with every threshold, each lane counting its own matches; the lanes are summed at the end.

#include "prores/SliceWriter.h"

#include <smmintrin.h>

void levelHistogramSse41(int32_t histogram[8], const int16_t* levels, int32_t count)
{
    __m128i thresholds[8], sums[8];
    for (int k = 0; k < 8; ++k) {
        thresholds[k] = _mm_set1_epi16(int16_t(kProResHistogramThresholds[k]));
        sums[k] = _mm_setzero_si128();
    }
    // Magnitudes are at most 32767, so the signed compare holds, and a lane counts at most
    // 63 x 32 / 8 matches. The zeros after the levels count nowhere.
    for (int32_t t = 0; t < count; t += 8) {
        const __m128i level = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(levels + t)), 1);
        for (int k = 0; k < 8; ++k)
            sums[k] = _mm_sub_epi16(sums[k], _mm_cmpgt_epi16(level, thresholds[k]));
    }
    const __m128i ones = _mm_set1_epi16(1);
    for (int k = 0; k < 8; ++k) {
        __m128i s = _mm_madd_epi16(sums[k], ones);
        s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(1, 0, 3, 2)));
        s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(2, 3, 0, 1)));
        histogram[k] = _mm_cvtsi128_si32(s);
    }
}
