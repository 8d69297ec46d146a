#include "video/Mpeg2Idct.h"

#include <algorithm>
#include <cmath>

namespace {

// kBasis[k][n] = C(k)/2 cos((2n + 1) k pi / 16) in 2^13 units.
struct Basis {
    int32_t v[8][8];
    Basis()
    {
        for (int k = 0; k < 8; ++k)
            for (int n = 0; n < 8; ++n) {
                const double c = (k == 0 ? std::sqrt(0.5) : 1.0) / 2 * std::cos((2 * n + 1) * k * M_PI / 16);
                v[k][n] = int32_t(std::lround(c * 8192));
            }
    }
};

const Basis& basis()
{
    static const Basis b;
    return b;
}

} // namespace

void idct8x8(int16_t* block)
{
    const auto& t = basis().v;
    int32_t rows[64]; // row results with 3 fractional bits
    for (int y = 0; y < 8; ++y) {
        const int16_t* in = block + y * 8;
        int32_t* out = rows + y * 8;
        bool acZero = true;
        for (int k = 1; k < 8; ++k)
            acZero = acZero && in[k] == 0;
        if (acZero) {
            const int32_t dc = (int32_t(in[0]) * t[0][0] + (1 << 9)) >> 10;
            std::fill(out, out + 8, dc);
            continue;
        }
        for (int n = 0; n < 8; ++n) {
            int32_t sum = 0; // |sum| <= 8 x 32768 x 4096 = 2^30
            for (int k = 0; k < 8; ++k)
                sum += int32_t(in[k]) * t[k][n];
            out[n] = (sum + (1 << 9)) >> 10;
        }
    }
    for (int x = 0; x < 8; ++x)
        for (int n = 0; n < 8; ++n) {
            int64_t sum = 0;
            for (int k = 0; k < 8; ++k)
                sum += int64_t(rows[k * 8 + x]) * t[k][n];
            const int64_t v = (sum + (int64_t(1) << 15)) >> 16;
            block[n * 8 + x] = int16_t(std::clamp<int64_t>(v, -32768, 32767));
        }
}
