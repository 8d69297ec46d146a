#pragma once
// Colour labels of picture descriptors: coding equations, transfer characteristic (CaptureGamma)
// and colour primaries, all of the form 06.0e.2b.34.04.01.01.<version>.04.01.01.01.<b12>.<b13>.00.00.

#include "mxf/MxfTypes.h"

#include <cstdint>

namespace mxf {

constexpr Ul colourLabel(uint8_t version, uint8_t b12, uint8_t b13)
{
    return {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, version, 0x04, 0x01, 0x01, 0x01, b12, b13, 0x00, 0x00}};
}
constexpr Ul kCodingEquationsBt709 = colourLabel(0x01, 0x02, 0x02);
constexpr Ul kCodingEquationsBt601 = colourLabel(0x01, 0x02, 0x01);
constexpr Ul kCodingEquationsBt2020 = colourLabel(0x0d, 0x02, 0x06);
constexpr Ul kGammaBt709 = colourLabel(0x01, 0x01, 0x02);
constexpr Ul kGammaBt470 = colourLabel(0x01, 0x01, 0x01);
constexpr Ul kGammaBt2020 = colourLabel(0x0e, 0x01, 0x09);
constexpr Ul kGammaPq = colourLabel(0x0d, 0x01, 0x0a);  // SMPTE ST 2084
constexpr Ul kGammaHlg = colourLabel(0x0d, 0x01, 0x0b); // ARIB STD-B67, BT.2100 HLG
constexpr Ul kPrimariesSmpte170m = colourLabel(0x06, 0x03, 0x01);
constexpr Ul kPrimariesEbu3213 = colourLabel(0x06, 0x03, 0x02);
constexpr Ul kPrimariesBt709 = colourLabel(0x06, 0x03, 0x03);
constexpr Ul kPrimariesBt2020 = colourLabel(0x0d, 0x03, 0x04);

// The labels of the ITU-T H.273 codes a picture colour is given in (base/ColourMatrix.h). MXF has
// one label for both forms of the BT.2020 matrix.
constexpr Ul colourPrimariesLabel(int32_t code)
{
    switch (code) {
    case 5: return kPrimariesEbu3213;
    case 6: return kPrimariesSmpte170m;
    case 9: return kPrimariesBt2020;
    default: return kPrimariesBt709;
    }
}
constexpr Ul transferLabel(int32_t code)
{
    switch (code) {
    case 16: return kGammaPq;
    case 18: return kGammaHlg;
    default: return kGammaBt709;
    }
}
constexpr Ul codingEquationsLabel(int32_t code)
{
    switch (code) {
    case 6: return kCodingEquationsBt601;
    case 9:
    case 10: return kCodingEquationsBt2020;
    default: return kCodingEquationsBt709;
    }
}

} // namespace mxf
