#pragma once
// R'G'B' to Y'CbCr coefficients of the encoder, single precision, for full-range RGB input with
// maximum code M. Matrix code 1 is BT.709, 9 BT.2020, any other code BT.601 (ColourMatrix.h).

#include "base/ColourMatrix.h"

#include <cstdint>

struct RgbWeights {
    float r, g, b;
};

struct RgbToYcc {
    RgbWeights y, cb, cr;
};

namespace encoder_colour {

constexpr LumaWeights matrixFor(int32_t code) { return lumaWeights(colourMatrixOfCode(code)); }

// Y' and colour differences scaled by `luma` and `chroma` (the excursions of the target range).
constexpr RgbToYcc scaled(LumaWeights m, double luma, double chroma, double maxCode)
{
    const double kg = 1.0 - m.kr - m.kb;
    return {{float(luma * m.kr / maxCode), float(luma * kg / maxCode), float(luma * m.kb / maxCode)},
            {float(-chroma * m.kr / ((1.0 - m.kb) * maxCode)), float(-chroma * kg / ((1.0 - m.kb) * maxCode)),
             float(chroma / maxCode)},
            {float(chroma / maxCode), float(-chroma * kg / ((1.0 - m.kr) * maxCode)),
             float(-chroma * m.kb / ((1.0 - m.kr) * maxCode))}};
}

} // namespace encoder_colour

// For the kernels that unpack RGB into 4:4:4 blocks: results at the blocks' scale, Y' from 0 to
// 3504 (16 x 219) before the black offset, Cb and Cr within +-1792 (16 x 112).
constexpr RgbToYcc blockCoefficients(int32_t matrix, double maxCode)
{
    return encoder_colour::scaled(encoder_colour::matrixFor(matrix), 3504.0, 1792.0, maxCode);
}

// For the row converters to 16-bit 4:2:2: Y' at 219 x 256 over the input range, and a quarter
// of the colour differences at 224 x 256 (half weight on B or R), because the chroma filter sums
// four weights.
constexpr RgbToYcc rowCoefficients(int32_t matrix, double maxCode)
{
    const double kY = 219.0 * 256.0, kC = 224.0 * 256.0;
    return encoder_colour::scaled(encoder_colour::matrixFor(matrix), kY, kC * 0.5 / 4.0, maxCode);
}
