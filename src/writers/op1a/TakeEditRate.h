#pragma once
// The MXF edit rate of a take from its frame-rate and resolution codes: interlaced rasters at
// the codes 5 to 7 name field rates, and their edit unit is the frame.

#include "mxf/MxfTypes.h"

#include <cstdint>

// NTSC is interlaced except at 23.98 and 24 (codes 0 and 1); PAL and 1080i are interlaced; the
// rest progressive.
bool isInterlacedRaster(int32_t resolution, int32_t frameRate);
// False for a frame-rate code outside 0 to 7.
bool editRateOfTake(int32_t frameRate, bool interlaced, mxf::Rational* editRate);
