#include "video/x86/Mpeg2Avx2.h"

#include "video/Mpeg2Idct.h"
#include "video/Mpeg2IdctTransform.h"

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

// The column pass as the basis matrix times the row results, two rows a product: each 32-bit
// lane holds a column's results of rows k and k + 1 as 16-bit halves, and pmaddwd with the basis
// pair (n, k), (n, k + 1) gives their share of output row n. Same sums as the shared transform.
void columnsInPairs(const Lanes* rows, Lanes* out)
{
    __m256i pairs[4];
    for (int k = 0; k < 4; ++k)
        pairs[k] = _mm256_blend_epi16(rows[2 * k].v, _mm256_slli_epi32(rows[2 * k + 1].v, 16), 0xAA);
    // Pairs of rows that are all zero add nothing (blocks of inter pictures often end early).
    int used = 4;
    while (used > 1 && _mm256_testz_si256(pairs[used - 1], pairs[used - 1]))
        --used;
    for (int n = 0; n < 8; ++n) {
        __m256i sum = _mm256_setzero_si256();
        for (int k = 0; k < used; ++k)
            sum = _mm256_add_epi32(sum, _mm256_madd_epi16(pairs[k], _mm256_set1_epi32(basisPair(n, 2 * k))));
        out[n] = {sum};
    }
}

// Two rows at once, one in each 128-bit half: products in pairs (pmaddwd) with the basis, pairs
// summed across within each half, then the row rounding; gives the two rows' eight results.
void rowPair(__m256i in, const __m256i* basis, __m256i round, __m128i count, Lanes* first, Lanes* second)
{
    __m256i half[2];
    for (int h = 0; h < 2; ++h) {
        const __m256i* b = basis + 4 * h;
        const __m256i s01 = _mm256_hadd_epi32(_mm256_madd_epi16(in, b[0]), _mm256_madd_epi16(in, b[1]));
        const __m256i s23 = _mm256_hadd_epi32(_mm256_madd_epi16(in, b[2]), _mm256_madd_epi16(in, b[3]));
        half[h] = _mm256_sra_epi32(_mm256_add_epi32(_mm256_hadd_epi32(s01, s23), round), count);
    }
    *first = {_mm256_permute2x128_si256(half[0], half[1], 0x20)};
    *second = {_mm256_permute2x128_si256(half[0], half[1], 0x31)};
}

} // namespace

void idct8x8(int16_t* block, int extraBits)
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
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(block + 16 * p), sample);
        return;
    }
    __m256i basis[8];
    for (int n = 0; n < 8; ++n)
        basis[n] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kBasis[size_t(n)].data())));
    const __m256i rowRound = _mm256_set1_epi32(1 << (shift - 1));
    const __m128i count = _mm_cvtsi32_si128(shift);
    Lanes rows[8];
    for (int p = 0; p < 4; ++p) {
        if (_mm256_testz_si256(pairs[p], pairs[p])) // zero rows give zero results, rounding included
            rows[2 * p] = rows[2 * p + 1] = {_mm256_setzero_si256()};
        else
            rowPair(pairs[p], basis, rowRound, count, &rows[2 * p], &rows[2 * p + 1]);
    }
    Lanes out[8];
    if (withinRange(rows, kRowResult16Bits)) {
        columnsInPairs(rows, out);
    } else if (withinRange(rows, kRowResultSafe)) {
        inverse8<Lanes>(rows, 1, out);
    } else {
        idct8x8Scalar(block, extraBits);
        return;
    }
    // Signed saturation in the pack is the scalar clamp to the 16-bit range; the pack works
    // within halves, so the quarters are put back in order after it.
    const __m256i round = _mm256_set1_epi32(1 << (kColumnShift - 1));
    for (int n = 0; n < 8; n += 2) {
        const __m256i a = _mm256_srai_epi32(_mm256_add_epi32(out[n].v, round), kColumnShift);
        const __m256i b = _mm256_srai_epi32(_mm256_add_epi32(out[n + 1].v, round), kColumnShift);
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(block + 8 * n), packed);
    }
}

} // namespace mpeg2::avx2
