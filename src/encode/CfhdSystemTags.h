#pragma once
// Metadata tags of the system's own that its CineForm encoder writes into every sample and the
// CineForm decoder reads back.

#include "sdk/cfhd/CfhdSample.h"

#include <cstdint>

namespace cfhd {

constexpr uint32_t kRecordedFormatTag = fourCc("cdfm"); // 8-bit pixel-format code of the recording
constexpr uint32_t kInterlacedTag = fourCc("cdil");
constexpr uint32_t kFractionalRateTag = fourCc("cdsd"); // 1000/1001 rate
constexpr uint32_t kLatitudeTag = fourCc("cdla"); // GPS position, single-precision floats
constexpr uint32_t kLongitudeTag = fourCc("cdlo");
constexpr uint32_t kAltitudeTag = fourCc("cdal");
constexpr uint32_t kTimecodeTag = fourCc("TIMC"); // the sample's timecode text

} // namespace cfhd
