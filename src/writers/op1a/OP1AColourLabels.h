#pragma once
// Colour labels of the OP1a picture descriptors: coding equations, transfer characteristic
// (CaptureGamma) and colour primaries.

#include "mxf/MxfTypes.h"

constexpr mxf::Ul op1aColourLabel(uint8_t version, uint8_t b12, uint8_t b13)
{
    return {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, version, 0x04, 0x01, 0x01, 0x01, b12, b13, 0x00, 0x00}};
}
constexpr mxf::Ul kCodingBt709 = op1aColourLabel(0x01, 0x02, 0x02);
constexpr mxf::Ul kCodingBt601 = op1aColourLabel(0x01, 0x02, 0x01);
constexpr mxf::Ul kCodingBt2020 = op1aColourLabel(0x0d, 0x02, 0x06);
constexpr mxf::Ul kGammaBt709 = op1aColourLabel(0x01, 0x01, 0x02);
constexpr mxf::Ul kGammaBt470 = op1aColourLabel(0x01, 0x01, 0x01);
constexpr mxf::Ul kGammaBt2020 = op1aColourLabel(0x0e, 0x01, 0x09);
constexpr mxf::Ul kPrimariesSmpte170m = op1aColourLabel(0x06, 0x03, 0x01);
constexpr mxf::Ul kPrimariesEbu3213 = op1aColourLabel(0x06, 0x03, 0x02);
constexpr mxf::Ul kPrimariesBt709 = op1aColourLabel(0x06, 0x03, 0x03);
constexpr mxf::Ul kPrimariesBt2020 = op1aColourLabel(0x0d, 0x03, 0x04);
