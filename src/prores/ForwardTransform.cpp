#include "prores/ForwardTransform.h"

#include "prores/ForwardTransformConstants.h"
#include "prores/Int16Ops.h"
#include "prores/ProResSimd.h"

#include <algorithm>

namespace {

int16_t shiftLeft1(int16_t x) { return int16_t(uint16_t(uint16_t(x) << 1)); }

// One column of the column pass, in place.
void columnPass(int16_t* x, int stride)
{
    const int16_t s0 = adds(x[0], x[7 * stride]), s1 = adds(x[stride], x[6 * stride]);
    const int16_t s2 = adds(x[2 * stride], x[5 * stride]), s3 = adds(x[3 * stride], x[4 * stride]);
    const int16_t d0 = subs(x[0], x[7 * stride]), d3 = subs(x[3 * stride], x[4 * stride]);
    const int16_t u6 = shiftLeft1(subs(x[stride], x[6 * stride]));
    const int16_t u5 = shiftLeft1(subs(x[2 * stride], x[5 * stride]));
    const int16_t a0 = adds(s0, s3), a3 = subs(s0, s3), a1 = adds(s1, s2), a2 = subs(s1, s2);
    const int16_t c1 = mulhi(adds(u6, u5), fdct::kK4), c2 = mulhi(subs(u6, u5), fdct::kK4);
    const int16_t p1 = adds(d0, c1), p2 = subs(d0, c1), q1 = adds(d3, c2), q2 = subs(d3, c2);
    x[0] = adds(a0, a1);
    x[4 * stride] = subs(a0, a1);
    x[2 * stride] = adds(a3, mulhi(a2, idct::kT2));
    x[6 * stride] = subs(mulhi(a3, idct::kT2), a2);
    x[stride] = adds(p1, mulhi(q1, idct::kT1));
    x[7 * stride] = subs(mulhi(p1, idct::kT1), q1);
    x[3 * stride] = subs(p2, adds(mulhi(q2, idct::kT3), q2));
    x[5 * stride] = adds(adds(mulhi(p2, idct::kT3), p2), q2);
}

// The sums are formed in 32 bits, wrapping, as the vector code's multiply-adds form them.
int16_t finish(int64_t sum, int32_t rounder)
{
    const int32_t wrapped = int32_t(uint32_t(uint64_t(sum) + uint32_t(rounder)));
    return sat16(wrapped >> fdct::kShift);
}

void rowPass(const int16_t* x, int16_t* out, int row)
{
    int32_t terms[2][4]; // sums, differences
    for (int i = 0; i < 4; ++i) {
        terms[0][i] = adds(x[i], x[7 - i]);
        terms[1][i] = subs(x[i], x[7 - i]);
    }
    for (int u = 0; u < 8; ++u) {
        const auto& w = fdct::kRowWeights[row][u];
        const int32_t* t = terms[u & 1];
        int64_t sum = 0;
        for (int i = 0; i < 4; ++i)
            sum += int64_t(w[i]) * t[i];
        out[u] = finish(sum, u == 0 ? fdct::kDcRounders[row] : fdct::kRounder);
    }
}

} // namespace

void fdct8x8(const int16_t* samples, int16_t* coefficients)
{
    int16_t columns[64];
    std::copy(samples, samples + 64, columns);
    for (int c = 0; c < 8; ++c)
        columnPass(columns + c, 8);
    for (int row = 0; row < 8; ++row)
        rowPass(columns + 8 * row, coefficients + 8 * row, row);
}

void quantizeBlock(const int16_t* coefficients, int16_t* folded, const int16_t* reciprocals)
{
    for (int i = 0; i < 64; ++i) {
        const int16_t a = coefficients[i];
        const int16_t g = std::min(a, int16_t(-int32_t(a))); // -|a|, with -32768 kept
        const int16_t g4 = int16_t(uint16_t(uint16_t(g) << 2));
        const int32_t r2 = std::min(2 * int32_t(reciprocals[i]), 32767);
        int32_t m = (int32_t(g4) * r2) >> 16;
        m = (m + 1) >> 1;
        folded[i] = int16_t(-2 * m + (m != 0 && a < 0 ? 1 : 0));
    }
}

ForwardTransform selectForwardTransform() { return proResUseSimd() ? fdct8x8Sse41 : fdct8x8; }

BlockQuantiser selectBlockQuantiser()
{
    if (proResUseAvx2())
        return quantizeBlockAvx2;
    return proResUseSimd() ? quantizeBlockSse41 : quantizeBlock;
}
