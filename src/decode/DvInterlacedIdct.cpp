#include "decode/DvInterlacedIdct.h"

#include "video/Mpeg2IdctTransform.h"

#include <algorithm>

void idct248(int16_t* block)
{
    using namespace mpeg2idct;
    // The two fields' coefficients from their sum and difference, then each field's rows
    // through the 8-point transform.
    int64_t rows[2][4][8];
    for (int v = 0; v < 4; ++v) {
        int32_t first[8], second[8];
        for (int h = 0; h < 8; ++h) {
            first[h] = block[v * 8 + h] + block[32 + v * 8 + h];
            second[h] = block[v * 8 + h] - block[32 + v * 8 + h];
        }
        inverse8<int64_t>(first, 1, rows[0][v]);
        inverse8<int64_t>(second, 1, rows[1][v]);
    }
    // Columns through the 4-point transform, C(k)/2 cos((2n + 1) k pi / 8) in the 8-point one's
    // units, so that both passes together are in the units that the 8x8 transform's two shifts
    // take out.
    constexpr int kShift = kRowShift + kColumnShift;
    for (int f = 0; f < 2; ++f)
        for (int h = 0; h < 8; ++h) {
            const int64_t a0 = rows[f][0][h], a1 = rows[f][1][h], a2 = rows[f][2][h], a3 = rows[f][3][h];
            const int64_t even0 = kC4 * (a0 + a2), even1 = kC4 * (a0 - a2);
            const int64_t odd0 = kC2 * a1 + kC6 * a3, odd1 = kC6 * a1 - kC2 * a3;
            const int64_t out[4] = {even0 + odd0, even1 + odd1, even1 - odd1, even0 - odd0};
            for (int n = 0; n < 4; ++n)
                block[(2 * n + f) * 8 + h] = int16_t(std::clamp<int64_t>(
                    (out[n] + (int64_t(1) << (kShift - 1))) >> kShift, -32768, 32767));
        }
}
