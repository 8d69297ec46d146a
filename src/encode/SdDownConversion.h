#pragma once
// The standard-definition raster of the IMX and Avid JFIF encoders: black vertical-interval lines
// (the byte 0x10) above a 720-pixel 8-bit 4:2:2 picture, and the conversion of HD pictures onto
// it with the toolkit's image scaler.

#include "utils/MediaCodes.h"

#include <cstdint>

constexpr int32_t kSdPitch = 1440;
constexpr int32_t kSdScratchBytes = kSdPitch * 600;

// 625-line output for the frame-rate codes 2 and 5 (25 and 50), 525-line output otherwise.
inline bool isSd625Rate(TessarayFramerate_t rate)
{
    return rate == 2 || rate == 5;
}
inline int32_t sdVbiLines(bool sd625)
{
    return sd625 ? 16 : 10;
}
inline int32_t sdPictureLines(bool sd625)
{
    return sd625 ? 576 : 486;
}

// Fills `lines` interval lines of `destination` with 0x10.
void fillVbiLines(uint8_t* destination, int32_t lines);

// Scales a 1080-line (field by field: for 625 lines the first source field goes to the even
// lines, for 525 lines to the odd ones) or 720p picture onto the SD picture at `destination`
// (pitch 1440), its colours re-coded from BT.709 to the SD picture's BT.601. False for other
// resolutions, logged as "Invalid resolution %d for JFIF"; a scaler failure is logged and
// answers true, the picture being sent as it is.
bool convertHdToSd(const uint8_t* source, TessarayResolution_t resolution, bool sd625, uint8_t* destination);
