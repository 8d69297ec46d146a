// The SSE4.1 twin of the slice coder's map of non-zero AC levels. Each block's 64 values become
// a 64-bit mask in natural order (compare and movemask, 16 values at a time); a bit-matrix
// transpose then turns the blocks' masks into one mask of blocks per coefficient, which the
// scan places in coding order. This replaces 63 x blocks strided loads and tests.

#include "prores/SliceWriter.h"

#include <smmintrin.h>

#include <cstring>

namespace {

uint64_t blockMask(const int16_t* values)
{
    const __m128i zero = _mm_setzero_si128();
    uint64_t zeros = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 16 * k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 16 * k + 8));
        // Signed saturation keeps every non-zero value non-zero.
        const __m128i packed = _mm_packs_epi16(a, b);
        zeros |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(packed, zero)))) << (16 * k);
    }
    return ~zeros;
}

// Transposes a 64 x 64 bit matrix held as 64 rows (bit c of row r is element r, c) by swapping
// ever smaller off-diagonal blocks: two rows at a time while the block height j allows it.
void transpose64(uint64_t rows[64])
{
    uint64_t m = 0x00000000FFFFFFFFull;
    int j = 32;
    for (; j >= 2; j >>= 1, m ^= m << j) {
        const __m128i mask = _mm_set1_epi64x(int64_t(m));
        const __m128i shift = _mm_cvtsi32_si128(j);
        for (int k = 0; k < 64; k = ((k | j) + 2) & ~j) {
            auto* upper = reinterpret_cast<__m128i*>(rows + k);
            auto* lower = reinterpret_cast<__m128i*>(rows + (k | j));
            const __m128i a = _mm_loadu_si128(upper), b = _mm_loadu_si128(lower);
            const __m128i t = _mm_and_si128(_mm_xor_si128(_mm_srl_epi64(a, shift), b), mask);
            _mm_storeu_si128(upper, _mm_xor_si128(a, _mm_sll_epi64(t, shift)));
            _mm_storeu_si128(lower, _mm_xor_si128(b, t));
        }
    }
    for (int k = 0; k < 64; k += 2) { // j = 1
        const uint64_t t = ((rows[k] >> 1) ^ rows[k + 1]) & m;
        rows[k] ^= t << 1;
        rows[k + 1] ^= t;
    }
}

} // namespace

void nonZeroMapSse41(uint64_t* map, const int16_t* folded, int32_t blockStride, int32_t blocks, const uint8_t* scan)
{
    uint64_t rows[64] = {};
    for (int32_t b = 0; b < blocks; ++b)
        rows[b] = blockMask(folded + b * blockStride);
    transpose64(rows); // rows[k]: bit b set when block b's value k is non-zero
    const int32_t log2Blocks = __builtin_ctz(uint32_t(blocks));
    std::memset(map, 0, sizeof(uint64_t) * size_t(((63 << log2Blocks) + 63) >> 6));
    // Blocks divide 64, so a position's bits never straddle two words.
    for (int32_t i = 1; i < 64; ++i) {
        const int32_t t = (i - 1) << log2Blocks;
        map[t >> 6] |= rows[scan[i]] << (t & 63);
    }
}
