#include "video/x86/Mpeg2Avx2.h"

#include "video/Mpeg2Idct.h"
#include "video/Mpeg2IdctTransform.h"
#include "video/x86/Mpeg2RowsAvx2.h"

#include <immintrin.h>

namespace mpeg2::avx2 {

namespace {

using namespace mpeg2idct;

// Eight 32-bit lanes, one per column, with the operations the shared transform uses; the lane
// range check keeps every true sum inside them.
struct Lanes {
    __m256i v;
    friend Lanes operator+(Lanes a, Lanes b) { return {_mm256_add_epi32(a.v, b.v)}; }
    friend Lanes operator-(Lanes a, Lanes b) { return {_mm256_sub_epi32(a.v, b.v)}; }
    friend Lanes operator*(int32_t c, Lanes a) { return {_mm256_mullo_epi32(_mm256_set1_epi32(c), a.v)}; }
};

// Both passes work on lanes that each hold one line of the block, so that a pass is eight sums
// of products of whole registers (no horizontal adds). The transposes that put lines into lanes
// leave the rows of the block in this lane order.
constexpr int kLaneRow[8] = {0, 2, 4, 6, 1, 3, 5, 7};

// The 32-bit words of four registers of two rows each (word j of a row holding coefficients 2j
// and 2j + 1) regrouped by word: out[j] holds word j of rows kLaneRow[0..7].
void wordsByColumn(const __m256i* in, __m256i* out)
{
    const __m256i low01 = _mm256_unpacklo_epi32(in[0], in[1]), high01 = _mm256_unpackhi_epi32(in[0], in[1]);
    const __m256i low23 = _mm256_unpacklo_epi32(in[2], in[3]), high23 = _mm256_unpackhi_epi32(in[2], in[3]);
    out[0] = _mm256_unpacklo_epi64(low01, low23);
    out[1] = _mm256_unpackhi_epi64(low01, low23);
    out[2] = _mm256_unpacklo_epi64(high01, high23);
    out[3] = _mm256_unpackhi_epi64(high01, high23);
}

// The row pass: results[n] holds output column n of every row (lanes in kLaneRow order), each
// the sum of products of coefficient pairs with the basis pairs, rounded as the scalar form
// rounds. Every pair is taken: on the blocks of real pictures, which pairs are zero changes
// from block to block, and a branch on it costs more than the products it saves.
void rowPass(const __m256i* words, __m256i round, __m128i count, Lanes* results)
{
    for (int n = 0; n < 8; ++n) {
        const __m256i low = _mm256_add_epi32(_mm256_madd_epi16(words[0], _mm256_set1_epi32(basisPair(n, 0))),
                                             _mm256_madd_epi16(words[1], _mm256_set1_epi32(basisPair(n, 2))));
        const __m256i high = _mm256_add_epi32(_mm256_madd_epi16(words[2], _mm256_set1_epi32(basisPair(n, 4))),
                                              _mm256_madd_epi16(words[3], _mm256_set1_epi32(basisPair(n, 6))));
        results[n] = {_mm256_sra_epi32(_mm256_add_epi32(_mm256_add_epi32(low, high), round), count)};
    }
}

// True when every row result is within +-limit.
bool withinRange(const Lanes* rows, int32_t limit)
{
    __m256i high = rows[0].v, low = rows[0].v;
    for (int y = 1; y < 8; ++y) {
        high = _mm256_max_epi32(high, rows[y].v);
        low = _mm256_min_epi32(low, rows[y].v);
    }
    const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(high, _mm256_set1_epi32(limit)),
                                            _mm256_cmpgt_epi32(_mm256_set1_epi32(-limit), low));
    return _mm256_testz_si256(outside, outside);
}

// Basis entries (n, a) and (n, b) as the low and high 16-bit halves of one word.
constexpr int32_t basisOf(int n, int a, int b)
{
    const auto& row = kBasis[size_t(n)];
    return int32_t(uint32_t(uint16_t(row[size_t(a)])) | uint32_t(uint16_t(row[size_t(b)])) << 16);
}

// The column pass on row results that fit 16 bits: packed to 16 bits, the pairs of rows
// (0, 2), (1, 3), (4, 6) and (5, 7) are put as the halves of each column's 32-bit lane, and
// each output row is the sum of their products with the basis pairs (pmaddwd). Exact, as every
// sum stays below 2^31.
void columnsInPairs(const Lanes* results, Lanes* out)
{
    __m256i packed[4];
    for (int k = 0; k < 4; ++k)
        packed[k] = _mm256_packs_epi32(results[k].v, results[k + 4].v);
    __m256i grouped[4];
    wordsByColumn(packed, grouped); // columns 0-3 of rows (0, 2) | (1, 3), (4, 6) | (5, 7), then 4-7
    const __m256i rows02 = _mm256_permute2x128_si256(grouped[0], grouped[2], 0x20);
    const __m256i rows13 = _mm256_permute2x128_si256(grouped[0], grouped[2], 0x31);
    const __m256i rows46 = _mm256_permute2x128_si256(grouped[1], grouped[3], 0x20);
    const __m256i rows57 = _mm256_permute2x128_si256(grouped[1], grouped[3], 0x31);
    for (int n = 0; n < 8; ++n) {
        const __m256i upper = _mm256_add_epi32(_mm256_madd_epi16(rows02, _mm256_set1_epi32(basisOf(n, 0, 2))),
                                               _mm256_madd_epi16(rows13, _mm256_set1_epi32(basisOf(n, 1, 3))));
        const __m256i lower = _mm256_add_epi32(_mm256_madd_epi16(rows46, _mm256_set1_epi32(basisOf(n, 4, 6))),
                                               _mm256_madd_epi16(rows57, _mm256_set1_epi32(basisOf(n, 5, 7))));
        out[n] = {_mm256_add_epi32(upper, lower)};
    }
}

// The column pass in 32-bit lanes for row results beyond 16 bits: the results are transposed
// back to one row a register and run through the shared transform.
void columnsInLanes(const Lanes* results, Lanes* out)
{
    __m256i t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = _mm256_unpacklo_epi32(results[i].v, results[i + 1].v);
        t[i + 1] = _mm256_unpackhi_epi32(results[i].v, results[i + 1].v);
    }
    for (int i = 0; i < 8; i += 4)
        for (int k = 0; k < 2; ++k) {
            u[i + 2 * k] = _mm256_unpacklo_epi64(t[i + k], t[i + k + 2]);
            u[i + 2 * k + 1] = _mm256_unpackhi_epi64(t[i + k], t[i + k + 2]);
        }
    Lanes rows[8];
    for (int i = 0; i < 4; ++i) {
        rows[kLaneRow[i]] = {_mm256_permute2x128_si256(u[i], u[i + 4], 0x20)};
        rows[kLaneRow[i + 4]] = {_mm256_permute2x128_si256(u[i], u[i + 4], 0x31)};
    }
    inverse8<Lanes>(rows, 1, out);
}

// The transform of `block` as four registers of two output rows each (rows 2p and 2p + 1 in
// the halves of register p). Blocks beyond the lanes' range are transformed by the scalar form,
// in place.
void transform(int16_t* block, int extraBits, __m256i* rowPairs)
{
    const int shift = rowShiftFor(extraBits);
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
    __m256i words[4];
    wordsByColumn(pairs, words);
    const __m256i rowRound = _mm256_set1_epi32(1 << (shift - 1));
    const __m128i count = _mm_cvtsi32_si128(shift);
    Lanes results[8];
    rowPass(words, rowRound, count, results);
    Lanes out[8];
    if (withinRange(results, kRowResult16Bits)) {
        columnsInPairs(results, out);
    } else if (withinRange(results, kRowResultSafe)) {
        columnsInLanes(results, out);
    } else {
        idct8x8Scalar(block, extraBits);
        for (int p = 0; p < 4; ++p)
            rowPairs[p] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 16 * p));
        return;
    }
    // Signed saturation in the pack is the scalar clamp to the 16-bit range; the pack works
    // within halves, so the quarters are put back in order after it.
    const __m256i round = _mm256_set1_epi32(1 << (kColumnShift - 1));
    for (int n = 0; n < 8; n += 2) {
        const __m256i a = _mm256_srai_epi32(_mm256_add_epi32(out[n].v, round), kColumnShift);
        const __m256i b = _mm256_srai_epi32(_mm256_add_epi32(out[n + 1].v, round), kColumnShift);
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
