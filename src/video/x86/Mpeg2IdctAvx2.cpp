#include "video/x86/Mpeg2Avx2.h"

#include "video/Mpeg2Idct.h"
#include "video/Mpeg2IdctTransform.h"
#include "video/x86/Mpeg2RowsAvx2.h"

#include <immintrin.h>

namespace mpeg2::avx2 {

namespace {

using namespace mpeg2idct;

// Both passes work on lanes that each hold one line of the block, so that a pass is sums of
// products of whole registers (no horizontal adds). Each product (pmaddwd) takes a pair of
// inputs, (0, 4), (2, 6), (1, 5) or (3, 7), as the two 16-bit halves of a lane: the pairs of
// the even and odd halves of the shared transform. The transposes that put lines into lanes
// leave the rows of the block in the lane order 0, 4, 2, 6, 1, 5, 3, 7.

// Two constants as the low and high 16-bit halves of every lane.
__m256i pairOf(int32_t low, int32_t high)
{
    return _mm256_set1_epi32(int32_t(uint32_t(uint16_t(low)) | uint32_t(uint16_t(high)) << 16));
}

// The shared transform on lanes of input pairs (0, 4), (2, 6), (1, 5), (3, 7): its even and odd
// halves in four and eight products, with `round` added to every sum. Exact: the same integer
// sums as the scalar form. Each output takes exactly one of the two products of (0, 4), so the
// rounding is added to those two alone.
void transformPairs(__m256i p04, __m256i p26, __m256i p15, __m256i p37, __m256i round, __m256i* out)
{
    const __m256i a0 = _mm256_add_epi32(_mm256_madd_epi16(p04, pairOf(kC4, kC4)), round);
    const __m256i a1 = _mm256_add_epi32(_mm256_madd_epi16(p04, pairOf(kC4, -kC4)), round);
    const __m256i a2 = _mm256_madd_epi16(p26, pairOf(kC6, -kC2)), a3 = _mm256_madd_epi16(p26, pairOf(kC2, kC6));
    const __m256i e0 = _mm256_add_epi32(a0, a3), e3 = _mm256_sub_epi32(a0, a3);
    const __m256i e1 = _mm256_add_epi32(a1, a2), e2 = _mm256_sub_epi32(a1, a2);
    const __m256i o0 = _mm256_add_epi32(_mm256_madd_epi16(p15, pairOf(kC1, kC5)), _mm256_madd_epi16(p37, pairOf(kC3, kC7)));
    const __m256i o1 = _mm256_add_epi32(_mm256_madd_epi16(p15, pairOf(kC3, -kC1)), _mm256_madd_epi16(p37, pairOf(-kC7, -kC5)));
    const __m256i o2 = _mm256_add_epi32(_mm256_madd_epi16(p15, pairOf(kC5, kC7)), _mm256_madd_epi16(p37, pairOf(-kC1, kC3)));
    const __m256i o3 = _mm256_add_epi32(_mm256_madd_epi16(p15, pairOf(kC7, kC3)), _mm256_madd_epi16(p37, pairOf(-kC5, -kC1)));
    out[0] = _mm256_add_epi32(e0, o0);
    out[7] = _mm256_sub_epi32(e0, o0);
    out[1] = _mm256_add_epi32(e1, o1);
    out[6] = _mm256_sub_epi32(e1, o1);
    out[2] = _mm256_add_epi32(e2, o2);
    out[5] = _mm256_sub_epi32(e2, o2);
    out[3] = _mm256_add_epi32(e3, o3);
    out[4] = _mm256_sub_epi32(e3, o3);
}

// The 32-bit words of four registers of two lines each regrouped by word: out[j] holds word j
// of the lines, those of the low halves of in[0..3] then those of the high halves.
void wordsByColumn(const __m256i* in, __m256i* out)
{
    const __m256i low01 = _mm256_unpacklo_epi32(in[0], in[1]), high01 = _mm256_unpackhi_epi32(in[0], in[1]);
    const __m256i low23 = _mm256_unpacklo_epi32(in[2], in[3]), high23 = _mm256_unpackhi_epi32(in[2], in[3]);
    out[0] = _mm256_unpacklo_epi64(low01, low23);
    out[1] = _mm256_unpackhi_epi64(low01, low23);
    out[2] = _mm256_unpacklo_epi64(high01, high23);
    out[3] = _mm256_unpackhi_epi64(high01, high23);
}

// The row pass: results[n] holds output column n of every row (lanes in that row order),
// rounded as the scalar form rounds, a row whose only coefficient is its first taking that
// coefficient x 8 in every place. `pairs` are the block's rows two a register.
void rowPass(const __m256i* pairs, __m256i* results)
{
    // Each row's coefficients as the pairs (0, 4), (2, 6), (1, 5), (3, 7), one a 32-bit word.
    const __m256i order = _mm256_setr_epi8(0, 1, 8, 9, 4, 5, 12, 13, 2, 3, 10, 11, 6, 7, 14, 15, //
                                           0, 1, 8, 9, 4, 5, 12, 13, 2, 3, 10, 11, 6, 7, 14, 15);
    // Rows 0 and 1, 4 and 5, 2 and 3, 6 and 7: that lane order.
    const __m256i lines[4] = {_mm256_shuffle_epi8(pairs[0], order), _mm256_shuffle_epi8(pairs[2], order),
                              _mm256_shuffle_epi8(pairs[1], order), _mm256_shuffle_epi8(pairs[3], order)};
    __m256i words[4];
    wordsByColumn(lines, words);
    __m256i sums[8];
    transformPairs(words[0], words[1], words[2], words[3], _mm256_set1_epi32(kRowRound), sums);
    // The first coefficient of each row is the low half of its (0, 4) word.
    const __m256i others = _mm256_or_si256(_mm256_or_si256(_mm256_srli_epi32(words[0], 16), words[1]),
                                           _mm256_or_si256(words[2], words[3]));
    const __m256i firstOnly = _mm256_cmpeq_epi32(others, _mm256_setzero_si256());
    const __m256i first = _mm256_srai_epi32(_mm256_slli_epi32(words[0], 16), 16);
    const __m256i firstScaled = _mm256_mullo_epi32(first, _mm256_set1_epi32(kFirstOnlyRowScale));
    for (int n = 0; n < 8; ++n)
        results[n] = _mm256_blendv_epi8(_mm256_srai_epi32(sums[n], kRowShift), firstScaled, firstOnly);
}

// The row results packed to 16 bits with signed saturation, rows (0, 4), (2, 6), (1, 5) and (3, 7)
// a register; true when every one is within +-kRowResultSafe, so that none was clamped and the
// column sums stay inside their lanes.
bool packedWithinSafeRange(const __m256i* results, __m256i* packed)
{
    __m256i largest = _mm256_setzero_si256();
    for (int k = 0; k < 4; ++k) {
        packed[k] = _mm256_packs_epi32(results[k], results[k + 4]);
        // |-32768| stays 0x8000, above every magnitude that passes when taken unsigned.
        largest = _mm256_max_epu16(largest, _mm256_abs_epi16(packed[k]));
    }
    const __m256i over = _mm256_subs_epu16(largest, _mm256_set1_epi16(int16_t(kRowResultSafe)));
    return _mm256_testz_si256(over, over);
}

// The column pass, with its rounding: the packed row results of the pairs of rows (0, 4), (2, 6),
// (1, 5) and (3, 7) are put as the halves of each column's lane, and the pairs are transformed as
// the rows were. Exact, as every sum stays below 2^31.
void columnsInPairs(const __m256i* packed, __m256i round, __m256i* out)
{
    __m256i grouped[4];
    wordsByColumn(packed, grouped); // columns 0-3 of rows (0, 4) | (1, 5), (2, 6) | (3, 7), then 4-7
    transformPairs(_mm256_permute2x128_si256(grouped[0], grouped[2], 0x20),
                   _mm256_permute2x128_si256(grouped[1], grouped[3], 0x20),
                   _mm256_permute2x128_si256(grouped[0], grouped[2], 0x31),
                   _mm256_permute2x128_si256(grouped[1], grouped[3], 0x31), round, out);
}

// The transform of `block` as four registers of two output rows each (rows 2p and 2p + 1 in
// the halves of register p). Blocks beyond the lanes' range are transformed by the scalar form,
// in place.
void transform(int16_t* block, int extraBits, __m256i* rowPairs)
{
    const int shift = columnShiftFor(extraBits);
    __m256i pairs[4];
    for (int p = 0; p < 4; ++p)
        pairs[p] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 16 * p));
    const __m256i allButFirst = _mm256_setr_epi16(0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i others = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(pairs[0], allButFirst), pairs[1]),
                                           _mm256_or_si256(pairs[2], pairs[3]));
    if (_mm256_testz_si256(others, others)) {
        const __m256i sample = _mm256_set1_epi16(dcOnlySample(block[0], shift));
        for (int p = 0; p < 4; ++p)
            rowPairs[p] = sample;
        return;
    }
    __m256i results[8], packed[4];
    rowPass(pairs, results);
    if (!packedWithinSafeRange(results, packed)) {
        idct8x8Scalar(block, extraBits);
        for (int p = 0; p < 4; ++p)
            rowPairs[p] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 16 * p));
        return;
    }
    __m256i out[8];
    columnsInPairs(packed, _mm256_set1_epi32(columnRound(shift)), out);
    // Signed saturation in the pack is the scalar clamp to the 16-bit range; the pack works
    // within halves, so the quarters are put back in order after it.
    const __m128i count = _mm_cvtsi32_si128(shift);
    for (int n = 0; n < 8; n += 2) {
        const __m256i a = _mm256_sra_epi32(out[n], count);
        const __m256i b = _mm256_sra_epi32(out[n + 1], count);
        rowPairs[n / 2] = _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8);
    }
}

} // namespace

void idct8x8(int16_t* block, int extraBits)
{
    __m256i rowPairs[4];
    transform(block, extraBits, rowPairs);
    for (int p = 0; p < 4; ++p)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(block + 16 * p), rowPairs[p]);
}

void idctAdd(int16_t* block, uint8_t* dst, int stride, bool intra)
{
    __m256i rowPairs[4];
    transform(block, 0, rowPairs);
    addRowPairs(rowPairs, dst, stride, intra);
}

} // namespace mpeg2::avx2
