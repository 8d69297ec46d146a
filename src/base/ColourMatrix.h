#pragma once
// The Y'CbCr matrix of a picture, chosen in one place for every converter and encoder: BT.601
// for standard definition (576 lines or fewer), BT.709 for HD and UHD, BT.2020 only where the
// settings ask for a wide-colour (HDR) picture. The files' descriptors declare the same choice,
// so a reader that follows them sees the colours that were meant.

#include <cstdint>

// The codes of ITU-T H.273, which the MOV, MXF and ProRes headers carry.
enum class ColourMatrix : int32_t {
    Bt709 = 1,
    Bt601 = 6,
    Bt2020 = 9,
};

// The most lines a standard-definition raster has (625-line systems).
inline constexpr int32_t kMaxStandardDefinitionLines = 576;

constexpr ColourMatrix colourMatrixOfRaster(int32_t lines, bool wideColour = false)
{
    if (wideColour)
        return ColourMatrix::Bt2020;
    return lines <= kMaxStandardDefinitionLines ? ColourMatrix::Bt601 : ColourMatrix::Bt709;
}

// A code passed between layers: 1 is BT.709, 9 BT.2020, any other BT.601 (BT.470BG, 5, has
// BT.601's weights).
constexpr ColourMatrix colourMatrixOfCode(int32_t code)
{
    if (code == 1)
        return ColourMatrix::Bt709;
    return code == 9 ? ColourMatrix::Bt2020 : ColourMatrix::Bt601;
}

// The weights of R' and B' in Y'; G' weighs 1 - kr - kb.
struct LumaWeights {
    double kr, kb;
};

constexpr LumaWeights lumaWeights(ColourMatrix matrix)
{
    switch (matrix) {
    case ColourMatrix::Bt709: return {0.2126, 0.0722};
    case ColourMatrix::Bt2020: return {0.2627, 0.0593};
    case ColourMatrix::Bt601: break;
    }
    return {0.299, 0.114};
}
