#pragma once
// The 8-point inverse transform shared by the scalar IDCT and its vector twin, so that both
// compute the same integer sums: out[n] = sum over k of in[k] x C(k)/2 cos((2n + 1) k pi / 16),
// split into its even and odd halves, in 2^13 units of the inputs. `Acc` is a scalar integer or
// a vector of lanes with +, - and products by an int32_t constant.

#include <array>
#include <cstddef>
#include <cstdint>

namespace mpeg2idct {

// C(k)/2 cos(k pi / 16) in 2^13 units, k = 1..7 (C(0)/2 = cos(4 pi / 16) / 2 = kC4).
inline constexpr int32_t kC1 = 4017, kC2 = 3784, kC3 = 3406, kC4 = 2896, kC5 = 2276, kC6 = 1567, kC7 = 799;

template <typename Acc, typename In>
constexpr void inverse8(const In* in, int step, Acc* out)
{
    const Acc x0 = in[0], x1 = in[step], x2 = in[2 * step], x3 = in[3 * step];
    const Acc x4 = in[4 * step], x5 = in[5 * step], x6 = in[6 * step], x7 = in[7 * step];
    const Acc a0 = kC4 * (x0 + x4), a1 = kC4 * (x0 - x4);
    const Acc a2 = kC6 * x2 - kC2 * x6, a3 = kC2 * x2 + kC6 * x6;
    const Acc e0 = a0 + a3, e3 = a0 - a3, e1 = a1 + a2, e2 = a1 - a2;
    const Acc o0 = kC1 * x1 + kC3 * x3 + kC5 * x5 + kC7 * x7;
    const Acc o1 = kC3 * x1 - kC7 * x3 - kC1 * x5 - kC5 * x7;
    const Acc o2 = kC5 * x1 - kC1 * x3 + kC7 * x5 + kC3 * x7;
    const Acc o3 = kC7 * x1 - kC5 * x3 + kC3 * x5 - kC1 * x7;
    out[0] = e0 + o0;
    out[7] = e0 - o0;
    out[1] = e1 + o1;
    out[6] = e1 - o1;
    out[2] = e2 + o2;
    out[5] = e2 - o2;
    out[3] = e3 + o3;
    out[4] = e3 - o3;
}

// The same transform as a matrix, kBasis[n][k] (the transform of unit vector k). Its sums are
// exactly the even/odd split's, having no rounding inside.
inline constexpr std::array<std::array<int16_t, 8>, 8> kBasis = [] {
    std::array<std::array<int16_t, 8>, 8> m{};
    for (int k = 0; k < 8; ++k) {
        int32_t unit[8] = {}, out[8] = {};
        unit[k] = 1;
        inverse8<int32_t>(unit, 1, out);
        for (int n = 0; n < 8; ++n)
            m[size_t(n)][size_t(k)] = int16_t(out[n]);
    }
    return m;
}();

// Rounding shifts of the two passes: rows keep 3 fractional bits (more when the caller asks for
// larger samples, up to kMaxExtraBits), columns none.
inline constexpr int kRowShift = 10, kColumnShift = 16, kMaxExtraBits = 2;

// Basis entries (n, k) and (n, k + 1) as the low and high 16-bit halves of one word: the vector
// twins take products of row pairs with it (pmaddwd).
constexpr int32_t basisPair(int n, int k)
{
    const auto& row = kBasis[size_t(n)];
    return int32_t(uint32_t(uint16_t(row[size_t(k)])) | uint32_t(uint16_t(row[size_t(k + 1)])) << 16);
}

// Row results up to this magnitude fit 16 bits, so that the vector twins' column pass can take
// its products in pairs: each sum is then at most kBasisRowSum x 32767 < 2^31, and exact.
inline constexpr int32_t kRowResult16Bits = 32767;

// The row shift for a caller's extra bits, out-of-range requests taken to the nearest allowed.
constexpr int rowShiftFor(int extraBits)
{
    return kRowShift - (extraBits < 0 ? 0 : extraBits > kMaxExtraBits ? kMaxExtraBits : extraBits);
}

// The vector twins run the column pass in 32-bit lanes, which the row pass cannot overflow
// (eight products of 16-bit values) but the column pass can: its sums reach kBasisRowSum (the
// largest sum of |basis| over a row) times the largest row result, so lanes are used only while
// every row result is within kRowResultSafe, keeping sums below 2^31 - 2^15. Other blocks
// (damaged streams, or strong ones at the larger output scale) take the scalar form's 64-bit sums.
inline constexpr int32_t kBasisRowSum = [] {
    int32_t largest = 0;
    for (const auto& row : kBasis) {
        int32_t sum = 0;
        for (int16_t b : row)
            sum += b < 0 ? -b : b;
        largest = sum > largest ? sum : largest;
    }
    return largest;
}();
inline constexpr int32_t kRowResultSafe = ((int32_t(1) << 30) - (1 << 14)) / kBasisRowSum * 2;

// The one value of every sample of a block whose only coefficient is the first: the row pass
// makes kC4 x dc of the first row, the column pass kC4 x that of every sample, each rounded as
// the full passes round (no clamp is needed: |kC4 x kC4 x 32768| >> 24 stays far inside 16 bits).
constexpr int16_t dcOnlySample(int16_t dc, int rowShift)
{
    const int32_t row = (int32_t(dc) * kC4 + (1 << (rowShift - 1))) >> rowShift;
    return int16_t((int64_t(row) * kC4 + (int64_t(1) << (kColumnShift - 1))) >> kColumnShift);
}

} // namespace mpeg2idct
