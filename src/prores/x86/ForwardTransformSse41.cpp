// SSE4.1 twins of the forward transform and quantiser (ForwardTransform.h). The column pass
// runs on whole rows of 8 lanes; each row of the row pass folds onto itself (sums and
// differences in lanes 0-3) and forms two outputs per multiply-add.

#include "prores/ForwardTransform.h"
#include "prores/ForwardTransformConstants.h"

#include <smmintrin.h>

namespace {

struct RowVectors {
    __m128i even02, even46, odd13, odd57, evenRounder;
};

// Weights of outputs u and u + 2 of one row, for the sums (or differences) repeated twice.
__m128i pairWeights(const fdct::RowWeights& w, int u)
{
    return _mm_setr_epi16(w[u][0], w[u][1], w[u][2], w[u][3], w[u + 2][0], w[u + 2][1], w[u + 2][2], w[u + 2][3]);
}

struct Tables {
    RowVectors rows[8];
    Tables()
    {
        for (int r = 0; r < 8; ++r) {
            const fdct::RowWeights& w = fdct::kRowWeights[r];
            rows[r].even02 = pairWeights(w, 0);
            rows[r].even46 = pairWeights(w, 4);
            rows[r].odd13 = pairWeights(w, 1);
            rows[r].odd57 = pairWeights(w, 5);
            rows[r].evenRounder = _mm_setr_epi32(fdct::kDcRounders[r], fdct::kRounder, fdct::kRounder, fdct::kRounder);
        }
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

void rowPass(__m128i x, const RowVectors& k, int16_t* out)
{
    const __m128i reverse = _mm_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
    const __m128i mirrored = _mm_shuffle_epi8(x, reverse);
    const __m128i sums = _mm_adds_epi16(x, mirrored);
    const __m128i diffs = _mm_subs_epi16(x, mirrored);
    const __m128i s = _mm_unpacklo_epi64(sums, sums);
    const __m128i d = _mm_unpacklo_epi64(diffs, diffs);
    __m128i even = _mm_hadd_epi32(_mm_madd_epi16(s, k.even02), _mm_madd_epi16(s, k.even46)); // u0 u2 u4 u6
    __m128i odd = _mm_hadd_epi32(_mm_madd_epi16(d, k.odd13), _mm_madd_epi16(d, k.odd57));    // u1 u3 u5 u7
    even = _mm_srai_epi32(_mm_add_epi32(even, k.evenRounder), fdct::kShift);
    odd = _mm_srai_epi32(_mm_add_epi32(odd, _mm_set1_epi32(fdct::kRounder)), fdct::kShift);
    const __m128i order = _mm_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    _mm_store_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(_mm_packs_epi32(even, odd), order));
}

} // namespace

void fdct8x8Sse41(const int16_t* samples, int16_t* coefficients)
{
    const Tables& t = tables();
    const __m128i* in = reinterpret_cast<const __m128i*>(samples);
    const __m128i x0 = _mm_load_si128(in), x1 = _mm_load_si128(in + 1), x2 = _mm_load_si128(in + 2);
    const __m128i x3 = _mm_load_si128(in + 3), x4 = _mm_load_si128(in + 4), x5 = _mm_load_si128(in + 5);
    const __m128i x6 = _mm_load_si128(in + 6), x7 = _mm_load_si128(in + 7);

    const __m128i k4 = _mm_set1_epi16(fdct::kK4), t1 = _mm_set1_epi16(idct::kT1);
    const __m128i t2 = _mm_set1_epi16(idct::kT2), t3 = _mm_set1_epi16(idct::kT3);
    const __m128i s0 = _mm_adds_epi16(x0, x7), s1 = _mm_adds_epi16(x1, x6);
    const __m128i s2 = _mm_adds_epi16(x2, x5), s3 = _mm_adds_epi16(x3, x4);
    const __m128i d0 = _mm_subs_epi16(x0, x7), d3 = _mm_subs_epi16(x3, x4);
    const __m128i u6 = _mm_slli_epi16(_mm_subs_epi16(x1, x6), 1);
    const __m128i u5 = _mm_slli_epi16(_mm_subs_epi16(x2, x5), 1);
    const __m128i a0 = _mm_adds_epi16(s0, s3), a3 = _mm_subs_epi16(s0, s3);
    const __m128i a1 = _mm_adds_epi16(s1, s2), a2 = _mm_subs_epi16(s1, s2);
    const __m128i c1 = _mm_mulhi_epi16(_mm_adds_epi16(u6, u5), k4);
    const __m128i c2 = _mm_mulhi_epi16(_mm_subs_epi16(u6, u5), k4);
    const __m128i p1 = _mm_adds_epi16(d0, c1), p2 = _mm_subs_epi16(d0, c1);
    const __m128i q1 = _mm_adds_epi16(d3, c2), q2 = _mm_subs_epi16(d3, c2);

    const __m128i y0 = _mm_adds_epi16(a0, a1);
    const __m128i y4 = _mm_subs_epi16(a0, a1);
    const __m128i y2 = _mm_adds_epi16(a3, _mm_mulhi_epi16(a2, t2));
    const __m128i y6 = _mm_subs_epi16(_mm_mulhi_epi16(a3, t2), a2);
    const __m128i y1 = _mm_adds_epi16(p1, _mm_mulhi_epi16(q1, t1));
    const __m128i y7 = _mm_subs_epi16(_mm_mulhi_epi16(p1, t1), q1);
    const __m128i y3 = _mm_subs_epi16(p2, _mm_adds_epi16(_mm_mulhi_epi16(q2, t3), q2));
    const __m128i y5 = _mm_adds_epi16(_mm_adds_epi16(_mm_mulhi_epi16(p2, t3), p2), q2);

    rowPass(y0, t.rows[0], coefficients);
    rowPass(y1, t.rows[1], coefficients + 8);
    rowPass(y2, t.rows[2], coefficients + 16);
    rowPass(y3, t.rows[3], coefficients + 24);
    rowPass(y4, t.rows[4], coefficients + 32);
    rowPass(y5, t.rows[5], coefficients + 40);
    rowPass(y6, t.rows[6], coefficients + 48);
    rowPass(y7, t.rows[7], coefficients + 56);
}

void quantizeBlockSse41(const int16_t* coefficients, int16_t* folded, const int16_t* reciprocals)
{
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    for (int i = 0; i < 64; i += 8) {
        const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(coefficients + i));
        const __m128i r = _mm_load_si128(reinterpret_cast<const __m128i*>(reciprocals + i));
        const __m128i g4 = _mm_slli_epi16(_mm_min_epi16(a, _mm_sub_epi16(zero, a)), 2);
        __m128i m = _mm_mulhi_epi16(g4, _mm_adds_epi16(r, r));
        m = _mm_srai_epi16(_mm_add_epi16(m, one), 1);
        const __m128i sign = _mm_andnot_si128(_mm_cmpeq_epi16(m, zero), _mm_cmplt_epi16(a, zero));
        const __m128i q = _mm_sub_epi16(_mm_sub_epi16(zero, _mm_add_epi16(m, m)), sign);
        _mm_store_si128(reinterpret_cast<__m128i*>(folded + i), q);
    }
}
