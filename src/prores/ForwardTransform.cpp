#include "prores/ForwardTransform.h"

#include "prores/ForwardTransformConstants.h"
#include "prores/ProResSimd.h"

#include <algorithm>

namespace {

int16_t saturate(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }
int16_t add(int16_t a, int16_t b) { return saturate(int32_t(a) + b); }
int16_t sub(int16_t a, int16_t b) { return saturate(int32_t(a) - b); }
int16_t mulhi(int16_t x, int16_t k) { return int16_t((int32_t(x) * k) >> 16); }
int16_t shiftLeft1(int16_t x) { return int16_t(uint16_t(uint16_t(x) << 1)); }

// One column of the column pass, in place.
void columnPass(int16_t* x, int stride)
{
    const int16_t s0 = add(x[0], x[7 * stride]), s1 = add(x[stride], x[6 * stride]);
    const int16_t s2 = add(x[2 * stride], x[5 * stride]), s3 = add(x[3 * stride], x[4 * stride]);
    const int16_t d0 = sub(x[0], x[7 * stride]), d3 = sub(x[3 * stride], x[4 * stride]);
    const int16_t u6 = shiftLeft1(sub(x[stride], x[6 * stride]));
    const int16_t u5 = shiftLeft1(sub(x[2 * stride], x[5 * stride]));
    const int16_t a0 = add(s0, s3), a3 = sub(s0, s3), a1 = add(s1, s2), a2 = sub(s1, s2);
    const int16_t c1 = mulhi(add(u6, u5), fdct::kK4), c2 = mulhi(sub(u6, u5), fdct::kK4);
    const int16_t p1 = add(d0, c1), p2 = sub(d0, c1), q1 = add(d3, c2), q2 = sub(d3, c2);
    x[0] = add(a0, a1);
    x[4 * stride] = sub(a0, a1);
    x[2 * stride] = add(a3, mulhi(a2, idct::kT2));
    x[6 * stride] = sub(mulhi(a3, idct::kT2), a2);
    x[stride] = add(p1, mulhi(q1, idct::kT1));
    x[7 * stride] = sub(mulhi(p1, idct::kT1), q1);
    x[3 * stride] = sub(p2, add(mulhi(q2, idct::kT3), q2));
    x[5 * stride] = add(add(mulhi(p2, idct::kT3), p2), q2);
}

// The sums are formed in 32 bits, wrapping, as the vector code's multiply-adds form them.
int16_t finish(int64_t sum, int32_t rounder)
{
    const int32_t wrapped = int32_t(uint32_t(uint64_t(sum) + uint32_t(rounder)));
    return saturate(wrapped >> fdct::kShift);
}

void rowPass(const int16_t* x, int16_t* out, int row)
{
    int32_t terms[2][4]; // sums, differences
    for (int i = 0; i < 4; ++i) {
        terms[0][i] = add(x[i], x[7 - i]);
        terms[1][i] = sub(x[i], x[7 - i]);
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

BlockQuantiser selectBlockQuantiser() { return proResUseSimd() ? quantizeBlockSse41 : quantizeBlock; }
