// The AVX2 twin of the block quantiser: the SSE4.1 steps on sixteen coefficients at a time.

#include "prores/ForwardTransform.h"

#include <immintrin.h>

void quantizeBlockAvx2(const int16_t* coefficients, int16_t* folded, const int16_t* reciprocals)
{
    const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi16(1);
    for (int i = 0; i < 64; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(coefficients + i));
        const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(reciprocals + i));
        // -|a| keeps -32768; times 4, by twice the reciprocal (saturated), rounded half down.
        const __m256i g4 = _mm256_slli_epi16(_mm256_min_epi16(a, _mm256_sub_epi16(zero, a)), 2);
        __m256i m = _mm256_mulhi_epi16(g4, _mm256_adds_epi16(r, r));
        m = _mm256_srai_epi16(_mm256_add_epi16(m, one), 1);
        const __m256i sign = _mm256_andnot_si256(_mm256_cmpeq_epi16(m, zero), _mm256_cmpgt_epi16(zero, a));
        const __m256i q = _mm256_sub_epi16(_mm256_sub_epi16(zero, _mm256_add_epi16(m, m)), sign);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(folded + i), q);
    }
}
