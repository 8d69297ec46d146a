#pragma once
// Metadata tags of the system's own that its CineForm encoder writes into every sample and the
// CineForm decoder reads back.

#include "sdk/cfhd/CfhdSample.h"

#include <cstdint>

namespace cfhd {

constexpr uint32_t kRecordedFormatTag = fourCC("cdfm"); // 8-bit pixel-format code of the recording
constexpr uint32_t kInterlacedTag = fourCC("cdil");
constexpr uint32_t kFractionalRateTag = fourCC("cdsd"); // 1000/1001 rate
constexpr uint32_t kTimecodeBaseTag = fourCC("TIMB"); // rounded frames per second
constexpr uint32_t kLatitudeTag = fourCC("cdla"); // GPS position, single-precision floats
constexpr uint32_t kLongitudeTag = fourCC("cdlo");
constexpr uint32_t kAltitudeTag = fourCC("cdal");
constexpr uint32_t kTimecodeTag = fourCC("TIMC"); // the sample's timecode text

} // namespace cfhd
