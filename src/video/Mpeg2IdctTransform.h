#pragma once
// The 8-point inverse transform shared by the scalar IDCT and its vector twins, so that all
// compute the same integer sums: out[n] = sum over k of in[k] x C(k)/2 cos((2n + 1) k pi / 16),
// split into its even and odd halves, in 2^14 x 2 sqrt(2) units of the inputs. `Acc` is a scalar
// integer or a vector of lanes with +, - and products by an int32_t constant.
//
// The constants, the rounding of both passes and the first-coefficient-only row are those of the
// integer transform that the common software MPEG-2 decoders use (FFmpeg's by default): an
// MPEG-2 stream predicts each picture from pictures decoded before it, so a transform that rounds
// otherwise, however accurate, drifts a code or two away from the pictures the encoder meant over
// a group of pictures, and only the same arithmetic decodes them as those decoders do.

#include <array>
#include <cstddef>
#include <cstdint>

namespace mpeg2idct {

// sqrt(2) cos(k pi / 16) in 2^14 units, k = 1..7, kC4 one short of 2^14 as that transform has it.
inline constexpr int32_t kC1 = 22725, kC2 = 21407, kC3 = 19266, kC4 = 16383, kC5 = 12873, kC6 = 8867, kC7 = 4520;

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

// The row pass rounds its sums to 3 fractional bits (a right shift of 11); a row whose only
// coefficient is its first skips the products and takes that coefficient x 8 in every place, which
// differs from its rounded product when the coefficient is beyond +-1024. The column pass rounds
// to whole samples (a right shift of 20), or keeps the extra bits a caller asks for, up to
// kMaxExtraBits; its rounding term is the multiple of kC4 just under half its unit.
inline constexpr int kRowShift = 11, kRowRound = 1 << (kRowShift - 1), kFirstOnlyRowScale = 8;
inline constexpr int kColumnShift = 20, kMaxExtraBits = 2;

constexpr int columnShiftFor(int extraBits)
{
    return kColumnShift - (extraBits < 0 ? 0 : extraBits > kMaxExtraBits ? kMaxExtraBits : extraBits);
}

constexpr int32_t columnRound(int shift) { return kC4 * ((int32_t(1) << (shift - 1)) / kC4); }

// Basis entries (n, k) and (n, k + 1) as the low and high 16-bit halves of one word: the vector
// twins take products of row pairs with it (pmaddwd).
constexpr int32_t basisPair(int n, int k)
{
    const auto& row = kBasis[size_t(n)];
    return int32_t(uint32_t(uint16_t(row[size_t(k)])) | uint32_t(uint16_t(row[size_t(k + 1)])) << 16);
}

// The largest sum of |basis| over a row: the column sums reach it times the largest row result.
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

// The vector twins take the column products in pairs of 16-bit row results and sum them in 32-bit
// lanes, so they keep to blocks whose row results are all within this bound: every column sum and
// its rounding then stay below 2^31, and exact. Other blocks (damaged streams, mostly) take the
// scalar form's 64-bit sums. A first-coefficient-only row of the largest intra DC, 2047 x 8, is
// within it.
inline constexpr int32_t kRowResultSafe = (INT32_MAX - columnRound(kColumnShift)) / kBasisRowSum;
static_assert(kRowResultSafe < 32768 && kRowResultSafe >= 2047 * kFirstOnlyRowScale);

// The one value of every sample of a block whose only coefficient is the first: its row makes
// dc x 8 in every place, the column pass kC4 x that, rounded as the full passes round (no clamp
// is needed: 32768 x 8 x kC4 >> 18 stays far inside 16 bits).
constexpr int16_t dcOnlySample(int16_t dc, int columnShift)
{
    return int16_t((int64_t(dc) * kFirstOnlyRowScale * kC4 + columnRound(columnShift)) >> columnShift);
}

} // namespace mpeg2idct
