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

// What a file says of its pictures' colour: the colour primaries, transfer characteristics and
// matrix coefficients, as ITU-T H.273 numbers.
struct PictureColour {
    int32_t primaries = 0;
    int32_t transfer = 0;
    int32_t matrix = 0;
    bool operator==(const PictureColour&) const = default;
};

// A picture of `lines` lines that is not wide-colour: BT.601 with the primaries of its system
// (BT.470 B/G for 625 lines, SMPTE 170M for 525) for standard definition, BT.709 above; the
// BT.709 transfer for all.
constexpr PictureColour pictureColourOfRaster(int32_t lines)
{
    if (colourMatrixOfRaster(lines) == ColourMatrix::Bt709)
        return {1, 1, int32_t(ColourMatrix::Bt709)};
    return {lines == kMaxStandardDefinitionLines ? 5 : 6, 1, int32_t(ColourMatrix::Bt601)};
}

// `colour` when all three of its codes are given, else the colour of a raster of `lines` lines.
constexpr PictureColour givenOrRasterColour(const PictureColour& colour, int32_t lines)
{
    return colour.primaries && colour.transfer && colour.matrix ? colour : pictureColourOfRaster(lines);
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
