// The SSE4.1 twin of the slice coder's map of non-zero AC levels: the levels lie in coding
// order, so sixteen of them at a time become sixteen bits of the map by a compare and a movemask.

#include "prores/SliceWriter.h"

#include <smmintrin.h>

void nonZeroMapSse41(uint64_t* map, const int16_t* levels, int32_t count)
{
    const __m128i zero = _mm_setzero_si128();
    for (int32_t w = 0; (w << 6) < count; ++w) {
        uint64_t bits = 0;
        // The zeros after the levels fill the last sixteen; a word's sixteens past them stay zero.
        for (int32_t k = 0; k < 4 && (w << 6) + 16 * k < count; ++k) {
            const int16_t* p = levels + (w << 6) + 16 * k;
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
            // Signed saturation keeps every non-zero value non-zero.
            const __m128i packed = _mm_packs_epi16(a, b);
            bits |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(packed, zero))) ^ 0xFFFFu) << (16 * k);
        }
        map[w] = bits;
    }
}
