#pragma once
// The thin layer between the encoders and the system's own ProRes codec: quality codes to
// ProRes profiles, pixel formats to the codec's source formats.

#include "prores/ProResCodec.h"
#include "utils/MediaCodes.h"

#include <cstdint>

// Quality codes of the ProRes settings.
namespace TsyProResQuality {
constexpr int32_t Proxy = 100;
constexpr int32_t LT = 101;
constexpr int32_t Normal = 102;
constexpr int32_t HQ = 103;
constexpr int32_t P4444 = 104;
} // namespace TsyProResQuality

// The profile of a quality code; an unknown code is logged and gives "apcn".
uint32_t proResProfileOfQuality(int32_t quality);
// The codec's source format of a pixel format: YUV8 "2vuy", YUV10 "v210", RGB10 "r210",
// RGB12 "b64a"; 0 for any other.
uint32_t proResSourceOfPixelFormat(TessarayPixelFormat_t pixelFormat);

// A ProRes encoder, and in outFrameBytes the largest frame of that quality and size (the size
// of every output buffer); null, logged ("can't init prores"), when it cannot be made.
ProResEncoderHandle pro_code(int32_t quality, int32_t width, int32_t height, int32_t& outFrameBytes);

// Codes one picture; the coded size in bytes, or 0 (logged) on failure. An RGB picture is coded
// with the matrix of its raster, or with BT.2020 when wideColour is set. With constantRate every
// frame is the profile's target size, its nominal data rate (proResFrameSize).
uint32_t pro_encode_frame(ProResEncoderHandle handle, const uint8_t* source, uint8_t* destination, int32_t width,
                          int32_t height, int32_t pitch, int32_t quality, TessarayPixelFormat_t pixelFormat,
                          bool interlaced, uint32_t capacity, bool wideColour, bool constantRate = false);
