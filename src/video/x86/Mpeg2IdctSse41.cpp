#include "video/x86/Mpeg2IdctSse41.h"

#include "video/Mpeg2Idct.h"
#include "video/Mpeg2IdctTransform.h"

#include <smmintrin.h>

namespace mpeg2::sse41 {

namespace {

using namespace mpeg2idct;

// True when every row result is within +-limit.
bool withinRange(const __m128i* left, const __m128i* right, int32_t limit)
{
    __m128i high = _mm_set1_epi32(-limit), low = _mm_set1_epi32(limit);
    for (int y = 0; y < 8; ++y) {
        high = _mm_max_epi32(high, _mm_max_epi32(left[y], right[y]));
        low = _mm_min_epi32(low, _mm_min_epi32(left[y], right[y]));
    }
    const __m128i outside =
        _mm_or_si128(_mm_cmpgt_epi32(high, _mm_set1_epi32(limit)), _mm_cmplt_epi32(low, _mm_set1_epi32(-limit)));
    return _mm_movemask_epi8(outside) == 0;
}

// The column pass of four columns as the basis matrix times the row results, two rows a
// product: each 32-bit lane holds a column's results of rows k and k + 1 as 16-bit halves, and
// pmaddwd with the basis pair gives their share of output row n. Pairs of zero rows are passed
// over. Same sums as the shared transform.
void columnsInPairs(const __m128i* rows, __m128i* out)
{
    __m128i pairs[4];
    for (int k = 0; k < 4; ++k)
        pairs[k] = _mm_blend_epi16(rows[2 * k], _mm_slli_epi32(rows[2 * k + 1], 16), 0xAA);
    int used = 4;
    while (used > 1 && _mm_testz_si128(pairs[used - 1], pairs[used - 1]))
        --used;
    for (int n = 0; n < 8; ++n) {
        __m128i sum = _mm_setzero_si128();
        for (int k = 0; k < used; ++k)
            sum = _mm_add_epi32(sum, _mm_madd_epi16(pairs[k], _mm_set1_epi32(basisPair(n, 2 * k))));
        out[n] = sum;
    }
}

// One row through the basis matrix: products in pairs (pmaddwd), pairs summed across, then the
// row rounding. Gives outputs 0..3 and 4..7 of the row.
void rowPass(__m128i in, const __m128i* basis, __m128i* low, __m128i* high)
{
    const __m128i round = _mm_set1_epi32(kRowRound);
    __m128i* halves[2] = {low, high};
    for (int h = 0; h < 2; ++h) {
        const __m128i* b = basis + 4 * h;
        const __m128i s01 = _mm_hadd_epi32(_mm_madd_epi16(in, b[0]), _mm_madd_epi16(in, b[1]));
        const __m128i s23 = _mm_hadd_epi32(_mm_madd_epi16(in, b[2]), _mm_madd_epi16(in, b[3]));
        *halves[h] = _mm_srai_epi32(_mm_add_epi32(_mm_hadd_epi32(s01, s23), round), kRowShift);
    }
}

} // namespace

void idct8x8(int16_t* block, int extraBits)
{
    const int shift = columnShiftFor(extraBits);
    __m128i rows[8];
    for (int y = 0; y < 8; ++y)
        rows[y] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 8 * y));
    const __m128i allButFirst = _mm_setr_epi16(0, -1, -1, -1, -1, -1, -1, -1);
    __m128i others = _mm_and_si128(rows[0], allButFirst);
    for (int y = 1; y < 8; ++y)
        others = _mm_or_si128(others, rows[y]);
    if (_mm_testz_si128(others, others)) {
        const __m128i sample = _mm_set1_epi16(dcOnlySample(block[0], shift));
        for (int y = 0; y < 8; ++y)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(block + 8 * y), sample);
        return;
    }
    __m128i basis[8];
    for (int n = 0; n < 8; ++n)
        basis[n] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kBasis[size_t(n)].data()));
    __m128i left[8], right[8]; // row results of columns 0..3 and 4..7
    for (int y = 0; y < 8; ++y) {
        if (_mm_testz_si128(rows[y], allButFirst)) // the first coefficient alone, or none
            left[y] = right[y] = _mm_set1_epi32(int32_t(block[8 * y]) * kFirstOnlyRowScale);
        else
            rowPass(rows[y], basis, &left[y], &right[y]);
    }
    if (!withinRange(left, right, kRowResultSafe)) {
        idct8x8Scalar(block, extraBits);
        return;
    }
    __m128i outLeft[8], outRight[8];
    columnsInPairs(left, outLeft);
    columnsInPairs(right, outRight);
    // Signed saturation in the pack is the scalar clamp to the 16-bit range.
    const __m128i round = _mm_set1_epi32(columnRound(shift));
    const __m128i count = _mm_cvtsi32_si128(shift);
    for (int n = 0; n < 8; ++n) {
        const __m128i l = _mm_sra_epi32(_mm_add_epi32(outLeft[n], round), count);
        const __m128i r = _mm_sra_epi32(_mm_add_epi32(outRight[n], round), count);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(block + 8 * n), _mm_packs_epi32(l, r));
    }
}

} // namespace mpeg2::sse41
