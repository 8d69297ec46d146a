// The SSE4.1 twin of the slice coder's coding-order layout: eight blocks' rows of eight values
// are transposed at once into eight rows of one value across the blocks, each stored whole where
// its value's scan position puts it. Components of fewer than eight blocks take the scalar path.

#include "prores/SliceWriter.h"

#include <smmintrin.h>

#include <algorithm>

void arrangeInCodingOrderSse41(CodingOrderLevels& out, const int16_t* folded, int32_t blockStride, int32_t blocks,
                               const uint8_t* scan)
{
    if (blocks < 8) {
        arrangeInCodingOrder(out, folded, blockStride, blocks, scan);
        return;
    }
    uint8_t scanPosition[64]; // of each value of a block
    for (int s = 0; s < 64; ++s)
        scanPosition[scan[s]] = uint8_t(s);
    for (int32_t group = 0; group < blocks; group += 8) {
        const int16_t* tile = folded + group * blockStride;
        int16_t* column = out.values + group;
        for (int k = 0; k < 64; k += 8) {
            __m128i a[8];
            for (int b = 0; b < 8; ++b)
                a[b] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tile + b * blockStride + k));
            // Pairs of blocks, then fours, then all eight side by side.
            __m128i pairs[8], fours[8];
            for (int b = 0; b < 8; b += 2) {
                pairs[b] = _mm_unpacklo_epi16(a[b], a[b + 1]);     // values 0-3
                pairs[b + 1] = _mm_unpackhi_epi16(a[b], a[b + 1]); // values 4-7
            }
            for (int h = 0; h < 8; h += 4) {
                for (int half = 0; half < 2; ++half) {
                    const __m128i low = pairs[h + half], high = pairs[h + 2 + half];
                    fours[h + 2 * half] = _mm_unpacklo_epi32(low, high);     // values 4 x half + 0, 1
                    fours[h + 2 * half + 1] = _mm_unpackhi_epi32(low, high); // values 4 x half + 2, 3
                }
            }
            for (int j = 0; j < 4; ++j) {
                const __m128i even = _mm_unpacklo_epi64(fours[j], fours[4 + j]);
                const __m128i odd = _mm_unpackhi_epi64(fours[j], fours[4 + j]);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(column + scanPosition[k + 2 * j] * blocks), even);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(column + scanPosition[k + 2 * j + 1] * blocks), odd);
            }
        }
    }
    std::fill(out.values + 64 * blocks, out.values + 64 * blocks + 16, int16_t(0));
}
