#include "prores/InverseTransform.h"

#include "prores/Int16Ops.h"
#include "prores/InverseTransformConstants.h"
#include "prores/ProResSimd.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
using namespace idct;


// The integer kernels form the product in 16 bits: a product outside int16 wraps.
int16_t dequantize16(int16_t x, int16_t m) { return int16_t(int16_t(x * m) >> 1); }

// A row-pass output: the 32-bit sum (which wraps like the vector code's) scaled back and saturated.
int16_t rowOutput(int64_t sum) { return sat16(int32_t(uint32_t(uint64_t(sum))) >> 14); }

// Row pass over W dequantised coefficients standing for the row frequencies 0..7, 0/2/4/6 or 0/4.
template <int W>
void rowPass(const int16_t* x, int16_t* y, const RowTable& t, int32_t rounder)
{
    if constexpr (W == 8) {
        const int64_t e[4] = {
            int64_t(t.a) * x[0] + int64_t(t.b) * x[2] + int64_t(t.a) * x[4] + int64_t(t.c) * x[6] + rounder,
            int64_t(t.a) * x[0] + int64_t(t.c) * x[2] - int64_t(t.a) * x[4] - int64_t(t.b) * x[6] + rounder,
            int64_t(t.a) * x[0] - int64_t(t.c) * x[2] - int64_t(t.a) * x[4] + int64_t(t.b) * x[6] + rounder,
            int64_t(t.a) * x[0] - int64_t(t.b) * x[2] + int64_t(t.a) * x[4] - int64_t(t.c) * x[6] + rounder};
        const int64_t o[4] = {
            int64_t(t.d) * x[1] + int64_t(t.e) * x[3] + int64_t(t.f) * x[5] + int64_t(t.g) * x[7],
            int64_t(t.e) * x[1] - int64_t(t.g) * x[3] - int64_t(t.d) * x[5] - int64_t(t.f) * x[7],
            int64_t(t.f) * x[1] - int64_t(t.d) * x[3] + int64_t(t.g) * x[5] + int64_t(t.e) * x[7],
            int64_t(t.g) * x[1] - int64_t(t.f) * x[3] + int64_t(t.e) * x[5] - int64_t(t.d) * x[7]};
        for (int i = 0; i < 4; ++i) {
            y[i] = rowOutput(e[i] + o[i]);
            y[7 - i] = rowOutput(e[i] - o[i]);
        }
    } else if constexpr (W == 4) {
        const int64_t e0 = int64_t(t.a) * x[0] + int64_t(t.a) * x[2] + rounder;
        const int64_t e1 = int64_t(t.a) * x[0] - int64_t(t.a) * x[2] + rounder;
        const int64_t o0 = int64_t(t.b) * x[1] + int64_t(t.c) * x[3];
        const int64_t o1 = int64_t(t.c) * x[1] - int64_t(t.b) * x[3];
        y[0] = rowOutput(e0 + o0);
        y[1] = rowOutput(e1 + o1);
        y[2] = rowOutput(e1 - o1);
        y[3] = rowOutput(e0 - o0);
    } else {
        y[0] = rowOutput(int64_t(t.a) * x[0] + int64_t(t.a) * x[1] + rounder);
        y[1] = rowOutput(int64_t(t.a) * x[0] - int64_t(t.a) * x[1] + rounder);
    }
}

// Column pass of 8 rows: r holds the row-pass outputs of one column (stride apart); out gets
// the 8 samples of that column.
void columnPass8(const int16_t* r, int stride, int16_t* out, int outStride, int column, int shift, int16_t half)
{
    const int16_t r0 = r[0], r1 = r[stride], r2 = r[2 * stride], r3 = r[3 * stride];
    const int16_t r4 = r[4 * stride], r5 = r[5 * stride], r6 = r[6 * stride], r7 = r[7 * stride];
    const int16_t p = adds(r3, adds(mulhi(r5, kT3), r5));
    const int16_t q = subs(r5, adds(mulhi(r3, kT3), r3));
    const int16_t s = adds(r1, mulhi(r7, kT1));
    const int16_t t = subs(mulhi(r1, kT1), r7);
    const int16_t b0 = adds(s, p), b3 = adds(t, q);
    const int16_t v = subs(s, p), w = subs(t, q);
    const int16_t vw0 = adds(v, w), vw1 = subs(v, w);
    const int16_t b1 = adds(mulhi(vw0, kC4), vw0);
    const int16_t b2 = adds(mulhi(vw1, kC4), vw1);
    const int16_t e0 = adds(r2, mulhi(r6, kT2));
    const int16_t e1 = subs(mulhi(r2, kT2), r6);
    const int16_t f0 = adds(r0, r4), f1 = subs(r0, r4);
    const int16_t a0 = adds(f0, e0), a3 = subs(f0, e0), a1 = adds(f1, e1), a2 = subs(f1, e1);
    const int16_t sums[8] = {adds(a0, b0), adds(a1, b1), adds(a2, b2), adds(a3, b3),
                             subs(a3, b3), subs(a2, b2), subs(a1, b1), subs(a0, b0)};
    // Exact halves round up on one colour of a checkerboard and down on the other.
    for (int i = 0; i < 8; ++i)
        out[i * outStride] = int16_t(adds(sums[i], int16_t(half - ((i + column) & 1))) >> shift);
}

// Column pass of 4 rows standing for the frequencies 0, 2, 4, 6.
void columnPass4(const int16_t* r, int stride, int16_t* out, int outStride, int shift, int16_t half)
{
    const int16_t c0 = r[0], c1 = r[stride], c2 = r[2 * stride], c3 = r[3 * stride];
    const int16_t t = adds(c0, half);
    const int16_t a0 = adds(t, c2), a1 = subs(t, c2);
    const int16_t b0 = adds(c1, mulhi(c3, kT2)), b1 = subs(mulhi(c1, kT2), c3);
    out[0] = int16_t(adds(a0, b0) >> shift);
    out[outStride] = int16_t(adds(a1, b1) >> shift);
    out[2 * outStride] = int16_t(subs(a1, b1) >> shift);
    out[3 * outStride] = int16_t(subs(a0, b0) >> shift);
}

// Column pass of 2 rows standing for the frequencies 0 and 4.
void columnPass2(const int16_t* r, int stride, int16_t* out, int outStride, int shift, int16_t half)
{
    const int16_t t = adds(r[0], half);
    out[0] = int16_t(adds(t, r[stride]) >> shift);
    out[outStride] = int16_t(subs(t, r[stride]) >> shift);
}

template <int W, int H>
void integerIdct(const int16_t* coefficients, int16_t* samples, int precision, const int16_t* matrix)
{
    int16_t rows[H * W];
    for (int r = 0; r < H; ++r) {
        int16_t x[W];
        for (int c = 0; c < W; ++c)
            x[c] = dequantize16(coefficients[r * W + c], matrix[r * 8 + c]);
        const int k = frequencyRow(r, H);
        rowPass<W>(x, rows + r * W, *kRowTables[k], kRowRounders[k]);
    }
    const int shift = 14 - precision;
    const int16_t half = int16_t(1 << (13 - precision));
    for (int j = 0; j < W; ++j) {
        if constexpr (H == 8)
            columnPass8(rows + j, W, samples + j, W, j, shift, half);
        else if constexpr (H == 4)
            columnPass4(rows + j, W, samples + j, W, shift, half);
        else
            columnPass2(rows + j, W, samples + j, W, shift, half);
    }
}

// The cosines of the floating-point kernels, computed once.
struct Cosines {
    double fourC4;  // c4 + c4 + c4 + c4
    double eightC4; // 8 c4
    double sum;     // c1 + c3 + c5 + c7
};

const Cosines& cosines()
{
    static const Cosines values = [] {
        const double pi = std::numbers::pi;
        const double c1 = std::cos(pi / 16), c3 = std::cos(3 * pi / 16), c4 = std::cos(pi / 4);
        const double c5 = std::cos(5 * pi / 16), c7 = std::cos(7 * pi / 16);
        return Cosines{c4 + c4 + c4 + c4, 8 * c4, c1 + c3 + c5 + c7};
    }();
    return values;
}

// The floating-point kernels form the product in 32 bits.
int32_t dequantize32(int16_t x, int16_t m) { return (int32_t(x) * m) >> 1; }

// z * 2^(p-18) rounded to nearest, ties to even, whatever the caller's rounding mode; the low 16
// bits of the integer are the sample.
int16_t floatSample(double z, int precision)
{
    const double v = std::ldexp(z, precision - 18);
    const double floor = std::floor(v);
    const double fraction = v - floor;
    auto n = int64_t(floor);
    if (fraction > 0.5 || (fraction == 0.5 && (n & 1) != 0))
        ++n;
    return int16_t(n);
}
} // namespace

void idct8x8(const int16_t* c, int16_t* s, int p, const int16_t* m) { integerIdct<8, 8>(c, s, p, m); }
void idct8x4(const int16_t* c, int16_t* s, int p, const int16_t* m) { integerIdct<8, 4>(c, s, p, m); }
void idct4x8(const int16_t* c, int16_t* s, int p, const int16_t* m) { integerIdct<4, 8>(c, s, p, m); }
void idct4x4(const int16_t* c, int16_t* s, int p, const int16_t* m) { integerIdct<4, 4>(c, s, p, m); }
void idct4x2(const int16_t* c, int16_t* s, int p, const int16_t* m) { integerIdct<4, 2>(c, s, p, m); }
void idct2x4(const int16_t* c, int16_t* s, int p, const int16_t* m) { integerIdct<2, 4>(c, s, p, m); }

void idct2x2(const int16_t* c, int16_t* s, int p, const int16_t* m)
{
    const int32_t x00 = dequantize16(c[0], m[0]), x01 = dequantize16(c[1], m[1]);
    const int32_t x10 = dequantize16(c[2], m[8]), x11 = dequantize16(c[3], m[9]);
    const int shift = 26 - p;
    const int32_t h = 1 << (25 - p);
    s[0] = sat16((4096 * (x00 + x01 + x10 + x11) + h) >> shift);
    s[1] = sat16((4096 * (x00 - x01 + x10 - x11) + h) >> shift);
    s[2] = sat16((4096 * (x00 + x01 - x10 - x11) + h) >> shift);
    s[3] = sat16((4096 * (x00 - x01 - x10 + x11) + h) >> shift);
}

void idct2x1(const int16_t* c, int16_t* s, int p, const int16_t* m)
{
    const Cosines& k = cosines();
    const double x0 = dequantize32(c[0], m[0]), x1 = dequantize32(c[1], m[1]);
    const double dc = k.fourC4 * (k.eightC4 * x0);
    const double ac = k.sum * (k.eightC4 * x1);
    s[0] = floatSample(dc + ac, p);
    s[1] = floatSample(dc - ac, p);
}

void idct1x2(const int16_t* c, int16_t* s, int p, const int16_t* m)
{
    const Cosines& k = cosines();
    const double g = k.fourC4 * dequantize32(c[0], m[0]);
    const double h = k.sum * dequantize32(c[1], m[8]);
    s[0] = floatSample(2 * (g + h) * k.fourC4, p);
    s[1] = floatSample(2 * (g - h) * k.fourC4, p);
}

void idct1x1(const int16_t* c, int16_t* s, int p, const int16_t* m)
{
    // x0 * 2^p * 32 * 2^-19
    s[0] = floatSample(double(dequantize32(c[0], m[0])) * 16, p);
}

InverseTransform selectInverseTransform(int hShift, int vShift)
{
    struct Choice {
        int h, v;
        InverseTransform scalar, simd;
    };
    static constexpr Choice kChoices[] = {
        {0, 0, idct8x8, idct8x8Sse41}, {0, 1, idct8x4, idct8x4Sse41}, {1, 0, idct4x8, idct4x8Sse41},
        {1, 1, idct4x4, idct4x4Sse41}, {1, 2, idct4x2, idct4x2},      {2, 1, idct2x4, idct2x4},
        {2, 2, idct2x2, idct2x2},      {2, 3, idct2x1, idct2x1},      {3, 2, idct1x2, idct1x2},
        {3, 3, idct1x1, idct1x1},
    };
    const bool simd = proResUseSimd();
    for (const Choice& choice : kChoices) {
        if (choice.h == hShift && choice.v == vShift)
            return simd ? choice.simd : choice.scalar;
    }
    return nullptr;
}
