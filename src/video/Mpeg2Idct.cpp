#include "video/Mpeg2Idct.h"

#include <algorithm>

namespace {

// C(k)/2 cos(k pi / 16) in 2^13 units, k = 1..7 (C(0)/2 = cos(4 pi / 16) / 2 = kC4).
constexpr int32_t kC1 = 4017, kC2 = 3784, kC3 = 3406, kC4 = 2896, kC5 = 2276, kC6 = 1567, kC7 = 799;

// One 8-point inverse transform, out[n] = sum over k of in[k] x C(k)/2 cos((2n + 1) k pi / 16),
// split into its even and odd halves; values in 2^13 units of the inputs.
template <typename Acc, typename In>
void inverse8(const In* in, int step, Acc* out)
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

} // namespace

void idct8x8(int16_t* block)
{
    int32_t rows[64]; // row results with 3 fractional bits
    for (int y = 0; y < 8; ++y) {
        const int16_t* in = block + y * 8;
        int32_t* out = rows + y * 8;
        if (!(in[1] | in[2] | in[3] | in[4] | in[5] | in[6] | in[7])) {
            std::fill(out, out + 8, (int32_t(in[0]) * kC4 + (1 << 9)) >> 10);
            continue;
        }
        int32_t sums[8]; // |sum| <= 8 x 32768 x 4017 < 2^31
        inverse8<int32_t>(in, 1, sums);
        for (int n = 0; n < 8; ++n)
            out[n] = (sums[n] + (1 << 9)) >> 10;
    }
    for (int x = 0; x < 8; ++x) {
        int64_t sums[8];
        inverse8<int64_t>(rows + x, 8, sums);
        for (int n = 0; n < 8; ++n)
            block[n * 8 + x] = int16_t(std::clamp<int64_t>((sums[n] + (int64_t(1) << 15)) >> 16, -32768, 32767));
    }
}
