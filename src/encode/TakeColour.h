#pragma once
// The colour every file of a take declares for its pictures, decided from the take's settings in
// this one place for every writer and every encoder that labels its stream, so that the label
// follows what the pixels are coded in.

#include "base/ColourMatrix.h"
#include "encode/TessarayEncoderParams.h"

#include <cstdint>

// Pictures coded `lines` high: when the settings ask for HDR, BT.2020 primaries with the PQ
// (ST 2084) or HLG transfer and the BT.2020 matrix (its constant-luminance form when asked);
// otherwise the colour of the raster (BT.601 for standard definition, BT.709 for HD and UHD).
// A standard-definition picture is never HDR: it is converted to BT.601 from whatever came in.
PictureColour takeColour(const TessarayEncoderParams& params, int32_t lines);
