#pragma once
// The essence type code of a recording's codec quality and raster: what selects an MXF
// writer's picture track and its labels (1-8 XDCAM HD, 9-14 IMX, 15-20 and 109 AVC-Intra and
// XAVC, 21-38 DNxHD/DNxHR, 40-43 DVCPRO HD, 44-55 JPEG, 57-78 uncompressed, 79-98 JPEG 2000
// and the remaining uncompressed cases, 99-103 ProRes, 110-115 H.264); 0 when the quality has none.

#include <cstdint>

// Resolution and frame-rate codes of the settings; pixel formats 1 8-bit YUV, 2 10-bit YUV, 3 10-bit RGB.
int32_t mapQualityToEssenceType(int32_t quality, int32_t resolution, int32_t frameRate, bool interlaced,
                                int32_t pixelFormat);
