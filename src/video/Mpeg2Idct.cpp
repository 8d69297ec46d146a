/*
 * Computes the inverse DCT in place, either through the kernel chosen for the processor's vector
 * level or in plain integer code. The scalar form transforms rows into a wider temporary, then
 * columns back into the block.
 */
#include "video/Mpeg2Idct.h"

#include "video/Mpeg2IdctTransform.h"
#include "video/Mpeg2Kernels.h"

#include <algorithm>

using namespace mpeg2idct;

void idct8x8(int16_t* block, int extraBits)
{
    mpeg2PixelKernels(videoSimdLevel()).idct(block, extraBits);
}

void idct8x8Scalar(int16_t* block, int extraBits)
{
    const int columnShift = columnShiftFor(extraBits);
    // Both passes collapse to one value here. With no extra bits, a first coefficient of 4 gives 4
    // x 8 x 16383 + 524256 = 1048512, just under 2^20, so every sample is 0.
    if (std::all_of(block + 1, block + 64, [](int16_t c) { return c == 0; })) {
        std::fill(block, block + 64, dcOnlySample(block[0], columnShift));
        return;
    }
    int32_t rows[64]; // row results with 3 fractional bits
    for (int y = 0; y < 8; ++y) {
        const int16_t* in = block + y * 8;
        int32_t* out = rows + y * 8;
        if (!(in[1] | in[2] | in[3] | in[4] | in[5] | in[6] | in[7])) {
            std::fill(out, out + 8, int32_t(in[0]) * kFirstOnlyRowScale);
            continue;
        }
        // Taken in 64 bits: a row of the largest coefficients sums past 2^31 (32768 x kBasisRowSum),
        // and then its rounded result still fits.
        int64_t sums[8];
        inverse8<int64_t>(in, 1, sums);
        for (int n = 0; n < 8; ++n)
            out[n] = int32_t((sums[n] + kRowRound) >> kRowShift);
    }
    const int64_t round = columnRound(columnShift);
    for (int x = 0; x < 8; ++x) {
        int64_t sums[8];
        // Columns are read from rows, so overwriting the block cannot disturb later columns.
        inverse8<int64_t>(rows + x, 8, sums);
        for (int n = 0; n < 8; ++n)
            block[n * 8 + x] = int16_t(std::clamp<int64_t>((sums[n] + round) >> columnShift, -32768, 32767));
    }
}
