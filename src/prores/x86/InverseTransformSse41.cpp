// SSE4.1 twins of the integer inverse transforms (InverseTransform.cpp holds the references).
// Row passes use pairwise multiply-adds against the row tables, with sums in wrapping 32-bit
// lanes; column passes work on whole rows with saturating 16-bit arithmetic, as the
// references do sample by sample.

#include "prores/InverseTransform.h"
#include "prores/InverseTransformConstants.h"

#include <smmintrin.h>

#include <array>

namespace {
using namespace idct;

using Weights = std::array<int16_t, 8>;

// The multiply-add weights of a row table for an 8-coefficient row, applied to the pairs
// (x0, x2), (x4, x6) (even part) and (x1, x3), (x5, x7) (odd part).
struct RowWeights8 {
    alignas(16) Weights w02, w46, w13, w57;
};

constexpr RowWeights8 rowWeights8(const RowTable& t)
{
    auto n = [](int32_t v) { return int16_t(v); };
    return {{n(t.a), n(t.b), n(t.a), n(t.c), n(t.a), n(-t.c), n(t.a), n(-t.b)},
            {n(t.a), n(t.c), n(-t.a), n(-t.b), n(-t.a), n(t.b), n(t.a), n(-t.c)},
            {n(t.d), n(t.e), n(t.e), n(-t.g), n(t.f), n(-t.d), n(t.g), n(-t.f)},
            {n(t.f), n(t.g), n(-t.d), n(-t.f), n(t.g), n(t.e), n(t.e), n(-t.d)}};
}

constexpr std::array<RowWeights8, 8> kWeights8 = {
    rowWeights8(*kRowTables[0]), rowWeights8(*kRowTables[1]), rowWeights8(*kRowTables[2]),
    rowWeights8(*kRowTables[3]), rowWeights8(*kRowTables[4]), rowWeights8(*kRowTables[5]),
    rowWeights8(*kRowTables[6]), rowWeights8(*kRowTables[7])};

__m128i load(const int16_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
__m128i load(const Weights& w) { return _mm_load_si128(reinterpret_cast<const __m128i*>(w.data())); }
void store(int16_t* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }

__m128i dequantize(__m128i x, __m128i m) { return _mm_srai_epi16(_mm_mullo_epi16(x, m), 1); }
__m128i mulhi(__m128i x, int16_t t) { return _mm_mulhi_epi16(x, _mm_set1_epi16(t)); }

// Row pass of one row of 8 dequantised coefficients standing for frequency row k.
__m128i rowPass8(__m128i x, int k)
{
    const RowWeights8& w = kWeights8[k];
    const __m128i evenOdd = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    const __m128i p = _mm_shuffle_epi8(x, evenOdd); // x0 x2 x4 x6 x1 x3 x5 x7
    const __m128i e = _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_shuffle_epi32(p, 0x00), load(w.w02)),
                                                  _mm_madd_epi16(_mm_shuffle_epi32(p, 0x55), load(w.w46))),
                                    _mm_set1_epi32(kRowRounders[k]));
    const __m128i o = _mm_add_epi32(_mm_madd_epi16(_mm_shuffle_epi32(p, 0xAA), load(w.w13)),
                                    _mm_madd_epi16(_mm_shuffle_epi32(p, 0xFF), load(w.w57)));
    const __m128i front = _mm_srai_epi32(_mm_add_epi32(e, o), 14);                          // y0..y3
    const __m128i back = _mm_shuffle_epi32(_mm_srai_epi32(_mm_sub_epi32(e, o), 14), 0x1B); // y4..y7
    return _mm_packs_epi32(front, back);
}

// Row pass of two rows of 4 dequantised coefficients (standing for frequencies 0, 2, 4, 6)
// held in one vector, the rows standing for frequency rows k0 and k1.
__m128i rowPass4x2(__m128i x, int k0, int k1)
{
    const RowTable& t0 = *kRowTables[k0];
    const RowTable& t1 = *kRowTables[k1];
    auto n = [](int32_t v) { return int16_t(v); };
    const __m128i p = _mm_shuffle_epi8(x, _mm_setr_epi8(0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15));
    // Lanes per row: a*(x0 + x2), b*x1 + c*x3 and a*(x0 - x2), c*x1 - b*x3.
    const __m128i rounders = _mm_setr_epi32(kRowRounders[k0], 0, kRowRounders[k1], 0);
    const __m128i sums = _mm_add_epi32(
        _mm_madd_epi16(p, _mm_setr_epi16(n(t0.a), n(t0.a), n(t0.b), n(t0.c), n(t1.a), n(t1.a), n(t1.b), n(t1.c))),
        rounders);
    const __m128i differences = _mm_add_epi32(
        _mm_madd_epi16(p, _mm_setr_epi16(n(t0.a), n(-t0.a), n(t0.c), n(-t0.b), n(t1.a), n(-t1.a), n(t1.c), n(-t1.b))),
        rounders);
    // hadd: y0, y0', y1, y1'; hsub: y3, y3', y2, y2'.
    const __m128i front = _mm_srai_epi32(_mm_hadd_epi32(sums, differences), 14);
    const __m128i back = _mm_srai_epi32(_mm_hsub_epi32(sums, differences), 14);
    const __m128i packed = _mm_packs_epi32(front, back);
    return _mm_shuffle_epi8(packed, _mm_setr_epi8(0, 1, 4, 5, 12, 13, 8, 9, 2, 3, 6, 7, 14, 15, 10, 11));
}

// Column pass of 8 rows; o[i] receives output row i before the shift, with its rounding offset.
void columnPass8(const __m128i r[8], __m128i o[8], int16_t half)
{
    const __m128i p = _mm_adds_epi16(r[3], _mm_adds_epi16(mulhi(r[5], kT3), r[5]));
    const __m128i q = _mm_subs_epi16(r[5], _mm_adds_epi16(mulhi(r[3], kT3), r[3]));
    const __m128i s = _mm_adds_epi16(r[1], mulhi(r[7], kT1));
    const __m128i t = _mm_subs_epi16(mulhi(r[1], kT1), r[7]);
    const __m128i b0 = _mm_adds_epi16(s, p), b3 = _mm_adds_epi16(t, q);
    const __m128i v = _mm_subs_epi16(s, p), w = _mm_subs_epi16(t, q);
    const __m128i vw0 = _mm_adds_epi16(v, w), vw1 = _mm_subs_epi16(v, w);
    const __m128i b1 = _mm_adds_epi16(mulhi(vw0, kC4), vw0);
    const __m128i b2 = _mm_adds_epi16(mulhi(vw1, kC4), vw1);
    const __m128i e0 = _mm_adds_epi16(r[2], mulhi(r[6], kT2));
    const __m128i e1 = _mm_subs_epi16(mulhi(r[2], kT2), r[6]);
    const __m128i f0 = _mm_adds_epi16(r[0], r[4]), f1 = _mm_subs_epi16(r[0], r[4]);
    const __m128i a0 = _mm_adds_epi16(f0, e0), a3 = _mm_subs_epi16(f0, e0);
    const __m128i a1 = _mm_adds_epi16(f1, e1), a2 = _mm_subs_epi16(f1, e1);
    // Exact halves round up on one colour of a checkerboard and down on the other.
    const __m128i evenRow = _mm_setr_epi16(half, int16_t(half - 1), half, int16_t(half - 1), half,
                                           int16_t(half - 1), half, int16_t(half - 1));
    const __m128i oddRow = _mm_shufflelo_epi16(_mm_shufflehi_epi16(evenRow, 0xB1), 0xB1);
    o[0] = _mm_adds_epi16(_mm_adds_epi16(a0, b0), evenRow);
    o[1] = _mm_adds_epi16(_mm_adds_epi16(a1, b1), oddRow);
    o[2] = _mm_adds_epi16(_mm_adds_epi16(a2, b2), evenRow);
    o[3] = _mm_adds_epi16(_mm_adds_epi16(a3, b3), oddRow);
    o[4] = _mm_adds_epi16(_mm_subs_epi16(a3, b3), evenRow);
    o[5] = _mm_adds_epi16(_mm_subs_epi16(a2, b2), oddRow);
    o[6] = _mm_adds_epi16(_mm_subs_epi16(a1, b1), evenRow);
    o[7] = _mm_adds_epi16(_mm_subs_epi16(a0, b0), oddRow);
}

// Column pass of 4 rows standing for the frequencies 0, 2, 4, 6; the offset is in o already.
void columnPass4(const __m128i r[4], __m128i o[4], int16_t half)
{
    const __m128i t = _mm_adds_epi16(r[0], _mm_set1_epi16(half));
    const __m128i a0 = _mm_adds_epi16(t, r[2]), a1 = _mm_subs_epi16(t, r[2]);
    const __m128i b0 = _mm_adds_epi16(r[1], mulhi(r[3], kT2));
    const __m128i b1 = _mm_subs_epi16(mulhi(r[1], kT2), r[3]);
    o[0] = _mm_adds_epi16(a0, b0);
    o[1] = _mm_adds_epi16(a1, b1);
    o[2] = _mm_subs_epi16(a1, b1);
    o[3] = _mm_subs_epi16(a0, b0);
}

// The samples of an 8x8 block whose only coefficient is its DC. The row pass leaves the DC d
// (its table weight is 2^14) in every column of row 0 and its rounder alone in each other row,
// so the column pass gives d plus a constant of the output row and the column's parity, plus
// the rounding half. d lies within +-2^14 (a 16-bit product halved) and the rest is small, so
// no sum saturates and the constants can be taken once from the column pass of d = 0.
void fillDcOnly(int16_t* samples, int16_t coefficient, int16_t weight, int16_t half, __m128i shift)
{
    struct Base {
        __m128i rows[8];
    };
    static const Base base = [] {
        __m128i r[8];
        r[0] = _mm_setzero_si128();
        for (int i = 1; i < 8; ++i)
            r[i] = _mm_set1_epi16(int16_t(kRowRounders[i] >> 14));
        Base b;
        columnPass8(r, b.rows, 0);
        return b;
    }();
    const int16_t dc = int16_t(int16_t(coefficient * weight) >> 1);
    const __m128i offset = _mm_set1_epi16(int16_t(dc + half));
    for (int i = 0; i < 8; ++i)
        store(samples + i * 8, _mm_sra_epi16(_mm_add_epi16(base.rows[i], offset), shift));
}

// Two 4-wide rows of matrix entries (rows r and r + 1 of the raster) in one vector.
__m128i matrixRows4(const int16_t* matrix, int r)
{
    return _mm_unpacklo_epi64(load(matrix + r * 8), load(matrix + r * 8 + 8));
}

// Rows of 4 samples, two per vector, turned into one 4-wide row per vector (low half).
void splitRows(const __m128i* pairs, int pairCount, __m128i* rows)
{
    for (int i = 0; i < pairCount; ++i) {
        rows[2 * i] = pairs[i];
        rows[2 * i + 1] = _mm_unpackhi_epi64(pairs[i], pairs[i]);
    }
}

// Shifted 4-wide rows (low halves) stored two per vector.
void storeRows4(int16_t* samples, const __m128i* rows, int rowCount, __m128i shift)
{
    for (int i = 0; i < rowCount; i += 2)
        store(samples + i * 4, _mm_unpacklo_epi64(_mm_sra_epi16(rows[i], shift), _mm_sra_epi16(rows[i + 1], shift)));
}
} // namespace

void idct8x8Sse41(const int16_t* coefficients, int16_t* samples, int precision, const int16_t* matrix)
{
    __m128i r[8], o[8];
    // A row of zeros passes its rounder alone. Pictures with little detail leave the bottom
    // half of most blocks empty, so those rows are tested together and then skipped; flat
    // areas leave only the DC, which needs no pass at all.
    const __m128i bottom = _mm_or_si128(_mm_or_si128(load(coefficients + 32), load(coefficients + 40)),
                                        _mm_or_si128(load(coefficients + 48), load(coefficients + 56)));
    const __m128i shift = _mm_cvtsi32_si128(14 - precision);
    int rows = 8;
    if (_mm_testz_si128(bottom, bottom)) {
        rows = 4;
        const __m128i top = _mm_or_si128(_mm_or_si128(load(coefficients + 8), load(coefficients + 16)),
                                         _mm_or_si128(load(coefficients + 24), _mm_bsrli_si128(load(coefficients), 2)));
        if (_mm_testz_si128(top, top)) {
            fillDcOnly(samples, coefficients[0], matrix[0], int16_t(1 << (13 - precision)), shift);
            return;
        }
    }
    for (int i = 0; i < rows; ++i)
        r[i] = rowPass8(dequantize(load(coefficients + i * 8), load(matrix + i * 8)), i);
    for (int i = rows; i < 8; ++i)
        r[i] = _mm_set1_epi16(int16_t(kRowRounders[i] >> 14));
    columnPass8(r, o, int16_t(1 << (13 - precision)));
    for (int i = 0; i < 8; ++i)
        store(samples + i * 8, _mm_sra_epi16(o[i], shift));
}

void idct8x4Sse41(const int16_t* coefficients, int16_t* samples, int precision, const int16_t* matrix)
{
    __m128i r[4], o[4];
    for (int i = 0; i < 4; ++i)
        r[i] = rowPass8(dequantize(load(coefficients + i * 8), load(matrix + i * 8)), frequencyRow(i, 4));
    columnPass4(r, o, int16_t(1 << (13 - precision)));
    const __m128i shift = _mm_cvtsi32_si128(14 - precision);
    for (int i = 0; i < 4; ++i)
        store(samples + i * 8, _mm_sra_epi16(o[i], shift));
}

void idct4x8Sse41(const int16_t* coefficients, int16_t* samples, int precision, const int16_t* matrix)
{
    __m128i pairs[4], r[8], o[8];
    for (int i = 0; i < 4; ++i)
        pairs[i] = rowPass4x2(dequantize(load(coefficients + i * 8), matrixRows4(matrix, 2 * i)), 2 * i, 2 * i + 1);
    splitRows(pairs, 4, r);
    columnPass8(r, o, int16_t(1 << (13 - precision)));
    storeRows4(samples, o, 8, _mm_cvtsi32_si128(14 - precision));
}

void idct4x4Sse41(const int16_t* coefficients, int16_t* samples, int precision, const int16_t* matrix)
{
    __m128i pairs[2], r[4], o[4];
    for (int i = 0; i < 2; ++i) {
        pairs[i] = rowPass4x2(dequantize(load(coefficients + i * 8), matrixRows4(matrix, 2 * i)),
                              frequencyRow(2 * i, 4), frequencyRow(2 * i + 1, 4));
    }
    splitRows(pairs, 2, r);
    columnPass4(r, o, int16_t(1 << (13 - precision)));
    storeRows4(samples, o, 4, _mm_cvtsi32_si128(14 - precision));
}
