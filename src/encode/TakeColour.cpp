/*
 * Picks the colour codes from the raster's height first and the HDR settings second.
 */
#include "encode/TakeColour.h"

namespace {
constexpr int32_t kTransferPq = 16;
constexpr int32_t kTransferHlg = 18;
constexpr int32_t kMatrixBt2020ConstantLuminance = 10;
} // namespace

PictureColour takeColour(const TessarayEncoderParams& params, int32_t lines)
{
    const PictureColour raster = pictureColourOfRaster(lines);
    if (!params.hdr || raster.matrix == int32_t(ColourMatrix::Bt601))
        return raster;
    const int32_t bt2020 = int32_t(ColourMatrix::Bt2020);
    // PQ with constant luminance gives 16 and 10; HLG without it gives 18 and the BT.2020 matrix
    // code.
    return {bt2020, params.hdrTransferPQ ? kTransferPq : kTransferHlg,
            params.hdrMatrixConst ? kMatrixBt2020ConstantLuminance : bt2020};
}
